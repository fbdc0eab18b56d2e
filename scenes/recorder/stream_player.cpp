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
}

void StreamPlayer::set_stream(audio::StreamPtr stream) {
  if (player_) player_->set_stream(std::move(stream));
}

void StreamPlayer::play(double from_seconds) {
  if (player_ && player_->get_stream()) player_->play(from_seconds);
}

bool StreamPlayer::set_loop(double start_seconds, double end_seconds) {
  return player_ && player_->set_loop(start_seconds, end_seconds);
}

void StreamPlayer::clear_loop() {
  if (player_) player_->clear_loop();
}

void StreamPlayer::stop() {
  if (player_ && player_->is_playing()) player_->stop();
}

}  // namespace tavrin::app
