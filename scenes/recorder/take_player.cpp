#include "scenes/recorder/take_player.h"

#include "scenes/global/global.h"

namespace tavrin::app {

TakePlayer::TakePlayer(std::string name) : TakePlayer(std::move(name), Global::MASTER_BUS) {}

TakePlayer::TakePlayer(std::string name, int bus) : scene::Node(std::move(name)) {
  if (!global().mixer) return;
  player_ = std::make_unique<audio::FilePlayer>(*global().mixer);
  player_->set_bus(bus);
  player_->on_finished = [this] {
    playing_ = false;
    paused_ = false;
    if (on_finished) on_finished();
  };
}

TakePlayer::~TakePlayer() = default;

bool TakePlayer::load(const std::filesystem::path& file, std::string* error) {
  unload();
  loaded_ = player_ ? player_->open(file, error) : probe_.open(file, error);
  return loaded_;
}

void TakePlayer::unload() {
  stop();
  loaded_ = false;
  if (player_) player_->close();
  probe_.close();
}

void TakePlayer::play(double from_seconds) {
  if (!loaded_) return;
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
