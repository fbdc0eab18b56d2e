/*
 * Plays one packaged sample at a time on a bus, with an adjustable pitch. The samples load through
 * one cache shared by the whole process, which can be filled ahead and trimmed. Without a mixer
 * there is no player, and the calls keep their values but make no sound.
 */
#include "scenes/senar.h"

#include "platform/audio/stream.h"
#include "platform/os/asset_dir.h"
#include "scenes/global.h"

namespace tavrin::app {

namespace {

audio::StreamCache& sample_cache() {
  // Built on first use and kept until the program ends.
  static audio::StreamCache cache;
  return cache;
}

}  // namespace

audio::StreamPtr packaged_sample(const std::string& asset_path) {
  if (asset_path.empty()) return nullptr;
  std::string error;
  // A missing file is skipped: the player stays silent.
  return sample_cache().load(os::asset_dir() / asset_path, &error);
}

void preload_packaged_samples(const std::vector<std::string>& asset_paths) {
  // The returned streams are dropped here; the loading is done for the cache's sake.
  for (const std::string& path : asset_paths) packaged_sample(path);
}

void forget_unused_packaged_samples() {
  sample_cache().forget_unused();
}

Senar::Senar(std::string name, int bus)
    : Node(std::move(name)), pitch_scale_(global().open_senar_pitch) {
  if (global().mixer) {
    player_ = std::make_unique<audio::SamplePlayer>(*global().mixer);
    player_->set_bus(bus);
    player_->set_pitch_scale(pitch_scale_);
  }
}

void Senar::set_sample(const std::string& asset_path) {
  // The same path again leaves the player's stream untouched.
  if (asset_path == sample_) return;
  sample_ = asset_path;
  if (player_) player_->set_stream(packaged_sample(asset_path));
}

bool Senar::has_sound() const {
  return player_ && player_->get_stream();
}

void Senar::play() {
  if (player_ && player_->get_stream()) player_->play(0.0);
}

void Senar::stop() {
  if (player_ && player_->is_playing()) player_->stop();
}

bool Senar::is_playing() const {
  return player_ && player_->is_playing();
}

void Senar::set_pitch_scale(double scale) {
  // Written as a negation so that NaN is refused along with zero and negative scales.
  if (!(scale > 0)) return;
  pitch_scale_ = scale;
  if (player_) player_->set_pitch_scale(scale);
}

}  // namespace tavrin::app
