#include "scenes/recorder/take_player.h"

#include "platform/audio/stream_loading.h"
#include "scenes/global/global.h"

namespace tavrin::app {

TakePlayer::TakePlayer(std::string name) : scene::Node(std::move(name)) {
  if (!global().mixer) return;
  player_ = std::make_unique<audio::SamplePlayer>(*global().mixer);
  player_->set_bus(Global::MASTER_BUS);
  player_->on_finished = [this] {
    playing_ = false;
    paused_ = false;
    if (on_finished) on_finished();
  };
}

TakePlayer::~TakePlayer() = default;

bool TakePlayer::load(const std::filesystem::path& file, std::string* error) {
  if (stream_ && file == path_) return true;
  unload();
  audio::StreamPtr stream = audio::load_stream(file, error);
  if (!stream) return false;
  stream_ = std::move(stream);
  path_ = file;
  if (player_) player_->set_stream(stream_);
  return true;
}

void TakePlayer::unload() {
  stop();
  stream_.reset();
  path_.clear();
  if (player_) player_->set_stream(nullptr);
}

void TakePlayer::play(double from_seconds) {
  if (!stream_) return;
  playing_ = true;
  paused_ = false;
  if (player_) player_->play(from_seconds);
}

void TakePlayer::stop() {
  playing_ = false;
  paused_ = false;
  if (player_) player_->stop();
}

void TakePlayer::set_paused(bool paused) {
  if (!playing_) return;
  paused_ = paused;
  if (player_) player_->set_paused(paused);
}

double TakePlayer::get_playback_position() const {
  if (!playing_) return 0.0;
  return player_ ? player_->get_playback_position() : 0.0;
}

}  // namespace tavrin::app
