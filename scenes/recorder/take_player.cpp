/*
 * Tracks whether a take is loaded, playing or paused, and passes the commands on to a file player
 * when there is one. play() does nothing until load() has succeeded.
 */
#include "scenes/recorder/take_player.h"

#include "scenes/global/global.h"

namespace tavrin::app {

TakePlayer::TakePlayer(std::string name) : TakePlayer(std::move(name), Global::MASTER_BUS) {}

TakePlayer::TakePlayer(std::string name, int bus)
    : PlayerNode(std::move(name), bus, Sample::None), file_(make_file_player(bus)) {}

TakePlayer::~TakePlayer() = default;

// The take stays loaded, so play() can start it again without another load().
void TakePlayer::played_to_end() {
  playing_ = false;
  paused_ = false;
}

bool TakePlayer::load(const std::filesystem::path& file, std::string* error) {
  // Stops and closes the old take first, so a failed open leaves nothing loaded.
  unload();
  loaded_ = file_ ? file_->open(file, error) : probe_.open(file, error);
  return loaded_;
}

void TakePlayer::unload() {
  stop();
  loaded_ = false;
  if (file_) file_->close();
  probe_.close();
}

void TakePlayer::play(double from_seconds) {
  if (!loaded_) return;
  playing_ = true;
  paused_ = false;
  if (file_) file_->play(from_seconds);
}

void TakePlayer::stop() {
  playing_ = false;
  paused_ = false;
  if (file_) file_->stop();
}

void TakePlayer::set_paused(bool paused) {
  // A pause before play() is dropped, not remembered for the next play.
  if (!playing_) return;
  paused_ = paused;
  if (file_) file_->set_paused(paused);
}

double TakePlayer::get_playback_position() const {
  if (!playing_) return 0.0;
  return file_ ? file_->get_playback_position() : 0.0;
}

}  // namespace tavrin::app
