/*
 * Plays one sound from either of two sources: a stream held by the base's player, or a file read
 * by file_. Setting either source drops the other, and an open file decides where play, position
 * and state queries go. Without a file player, set_file() only checks that the file opens.
 */
#include "scenes/recorder/stream_player.h"

#include "platform/audio/format/wav_file.h"

namespace tavrin::app {

StreamPlayer::StreamPlayer(std::string name, int bus)
    : PlayerNode(std::move(name), bus), file_(make_file_player(bus)) {}

void StreamPlayer::set_stream(audio::StreamPtr stream) {
  if (file_) file_->close();
  if (player()) player()->set_stream(std::move(stream));
}

bool StreamPlayer::set_file(const std::filesystem::path& file, std::string* error) {
  // Clears both sources first, so a failed open leaves no earlier sound to play.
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
  else if (player_has_stream())
    player()->play(from_seconds);
}

void StreamPlayer::stop() {
  if (file_) file_->stop();
  stop_playing();
}

bool StreamPlayer::is_playing() const {
  return playing_file() ? file_->is_playing() : player_is_playing();
}

double StreamPlayer::get_playback_position() const {
  if (playing_file()) return file_->get_playback_position();
  return player() ? player()->get_playback_position() : 0;
}

// Goes to the in-memory player even while a file is open; false without a player.
bool StreamPlayer::set_loop(double start_seconds, double end_seconds) {
  return player() && player()->set_loop(start_seconds, end_seconds);
}

void StreamPlayer::clear_loop() {
  if (player()) player()->clear_loop();
}

}  // namespace tavrin::app
