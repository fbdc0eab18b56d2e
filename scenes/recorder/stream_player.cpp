#include "scenes/recorder/stream_player.h"

namespace tavrin::app {

StreamPlayer::StreamPlayer(std::string name, int bus) : PlayerNode(std::move(name), bus) {}

void StreamPlayer::set_stream(audio::StreamPtr stream) {
  if (player()) player()->set_stream(std::move(stream));
}

void StreamPlayer::play(double from_seconds) {
  if (player_has_stream()) player()->play(from_seconds);
}

bool StreamPlayer::set_loop(double start_seconds, double end_seconds) {
  return player() && player()->set_loop(start_seconds, end_seconds);
}

void StreamPlayer::clear_loop() {
  if (player()) player()->clear_loop();
}

}  // namespace tavrin::app
