#include "scenes/recorder/stream_player.h"

#include "scenes/global/global.h"

namespace tavrin::app {

StreamPlayer::StreamPlayer(std::string name, int bus) : Node(std::move(name)) {
  if (!global().mixer) return;
  player_ = std::make_unique<audio::SamplePlayer>(*global().mixer);
  player_->set_bus(bus);
  player_->on_finished = [this] {
    if (on_finished) on_finished();
  };
  file_ = std::make_unique<audio::FilePlayer>(*global().mixer);
  file_->set_bus(bus);
  file_->on_finished = [this] {
    if (on_finished) on_finished();
  };
}

void StreamPlayer::set_stream(audio::StreamPtr stream) {
  if (file_) file_->close();
  if (player_) player_->set_stream(std::move(stream));
}

bool StreamPlayer::set_file(const std::filesystem::path& file, std::string* error) {
  set_stream(nullptr);
  if (!file_) {  // silent, but the file is still looked at
    audio::WavFile probe;
    return probe.open(file, error);
  }
  return file_->open(file, error);
}

void StreamPlayer::play(double from_seconds) {
  if (playing_file())
    file_->play(from_seconds);
  else if (player_ && player_->get_stream())
    player_->play(from_seconds);
}

bool StreamPlayer::is_playing() const {
  return playing_file() ? file_->is_playing() : player_ && player_->is_playing();
}

double StreamPlayer::get_playback_position() const {
  if (playing_file()) return file_->get_playback_position();
  return player_ ? player_->get_playback_position() : 0;
}

bool StreamPlayer::set_loop(double start_seconds, double end_seconds) {
  return player_ && player_->set_loop(start_seconds, end_seconds);
}

void StreamPlayer::clear_loop() {
  if (player_) player_->clear_loop();
}

void StreamPlayer::stop() {
  if (file_) file_->stop();
  if (player_ && player_->is_playing()) player_->stop();
}

}  // namespace tavrin::app
