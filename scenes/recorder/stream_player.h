#pragma once

// A player of a sound the app made itself (a take, the loop) on one bus. Without a mixer (a
// screen built for a test of its layout) it stays silent.

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/sample_player.h"
#include "platform/scene/node.h"

namespace tavrin::app {

class StreamPlayer : public scene::Node {
 public:
  StreamPlayer(std::string name, int bus);
  std::string_view type_name() const override { return "StreamPlayer"; }

  void set_stream(audio::StreamPtr stream);
  audio::StreamPtr stream() const { return player_ ? player_->get_stream() : nullptr; }
  bool has_sound() const { return stream() != nullptr; }
  void play(double from_seconds);
  void stop();
  bool is_playing() const { return player_ && player_->is_playing(); }
  double get_playback_position() const { return player_ ? player_->get_playback_position() : 0; }
  // Reaching `end_seconds`, the player goes on from `start_seconds` at that very frame (see
  // audio::SamplePlayer::set_loop); false when refused.
  bool set_loop(double start_seconds, double end_seconds);
  void clear_loop();
  double loop_end() const { return player_ ? player_->get_loop_end() : 0; }  // 0: no loop

  // The sound played to its end by itself.
  std::function<void()> on_finished;

 private:
  std::unique_ptr<audio::SamplePlayer> player_;
};

}  // namespace tavrin::app
