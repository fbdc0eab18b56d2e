/*
 * Plays one packaged sample per player and reports its notes to the shared string registry.
 * set_sample takes the stream from the run's cache, or queues the player with the load under way,
 * which play() can force to its end. A player with a string number reports each start, and the
 * same voice must be reported again when the note stops, is released or runs out.
 */
#include "scenes/guitar/senar.h"

#include <cmath>
#include <unordered_map>

#include "platform/audio/stream_loading.h"
#include "platform/os/asset_dir.h"
#include "scenes/global/app_context.h"
#include "scenes/global/colour_buses.h"
#include "scenes/global/global.h"
#include "scenes/global/sample_sets.h"
#include "scenes/guitar/packaged_sample_load.h"

namespace tavrin::app {

namespace {

// By asset path: the guitar screen asks for the same few samples hundreds of times while it is
// built, so a lookup costs no path arithmetic.
std::unordered_map<std::string, audio::StreamPtr>& sample_cache() {
  return context().sample_cache;
}

}  // namespace

// A failed load is not cached, so the next request for that path tries the file again.
audio::StreamPtr packaged_sample(const std::string& asset_path) {
  if (asset_path.empty()) return nullptr;
  auto& cache = sample_cache();
  if (auto it = cache.find(asset_path); it != cache.end()) return it->second;
  std::string error;
  // A missing file is skipped: the player stays silent.
  audio::StreamPtr stream = audio::load_stream(os::asset_dir() / asset_path, &error);
  if (stream) cache.emplace(asset_path, stream);
  return stream;
}

// A count of 1 is the cache's own reference: nothing else holds the stream. A dropped sample is
// decoded again when next asked for.
void forget_unused_packaged_samples() {
  std::erase_if(sample_cache(), [](const auto& entry) { return entry.second.use_count() == 1; });
}

Senar::Senar(std::string name, int bus)
    : PlayerNode(std::move(name), bus), bus_(bus), pitch_scale_(global().open_senar_pitch) {
  if (player()) player()->set_pitch_scale(pitch_scale_);
}

// The load keeps plain pointers to the players waiting on it, so a player must take itself off
// that list before it goes.
Senar::~Senar() {
  if (PackagedSampleLoad* load = PackagedSampleLoad::current()) load->forget(this);
}

// The name is stored even without a mixer player. While the sample is still being decoded, await()
// queues this player and the stream stays null until then.
void Senar::set_sample(const std::string& asset_path) {
  if (asset_path == sample_) return;
  sample_ = asset_path;
  release_seconds_ = release_seconds_for_set(sample_set_of(asset_path));
  if (!player()) return;
  PackagedSampleLoad* load = PackagedSampleLoad::current();
  player()->set_stream(load && load->await(asset_path, this) ? nullptr
                                                              : packaged_sample(asset_path));
  player()->set_bus(coloured_bus(bus_, asset_path));
}

void Senar::take_awaited_sample() {
  if (player()) player()->set_stream(packaged_sample(sample_));
}

bool Senar::has_sound() const {
  return player_has_stream();
}

// A player still without a stream after the wait stays silent and reports no note. The registry
// gets the volume as a linear factor: -20 dB becomes 0.1.
void Senar::play(int start_offset_frames) {
  if (!player_has_stream()) {
    PackagedSampleLoad* load = PackagedSampleLoad::current();
    if (load && load->await(sample_, this)) load->finish(true);
  }
  if (!player_has_stream()) return;
  player()->play(0.0, start_offset_frames);
  if (midi_string)
    global().string_notes.started(midi_string, midi_voice(), pitch_scale_,
                                  std::pow(10.0, volume_db_ / 20));
}

void Senar::stop() {
  if (midi_string) global().string_notes.ended(midi_string, midi_voice());
  stop_playing();
}

void Senar::played_to_end() {
  if (midi_string) global().string_notes.ended(midi_string, midi_voice());
}

void Senar::set_volume_db(double db) {
  volume_db_ = db;
  if (player()) player()->set_volume_db(db);
}

// A player that is not sounding returns first, so no second end is reported for a note already
// over.
void Senar::release() {
  if (!player_is_playing()) return;
  if (midi_string) global().string_notes.ended(midi_string, midi_voice());
  player()->stop(release_seconds_);
}

// Written as a negated test so that NaN is refused along with zero and negative scales.
void Senar::set_pitch_scale(double scale) {
  if (!(scale > 0)) return;
  pitch_scale_ = scale;
  if (player()) player()->set_pitch_scale(scale);
  if (midi_string && player_is_playing()) global().string_notes.bent(midi_string, midi_voice(), scale);
}

}  // namespace tavrin::app
