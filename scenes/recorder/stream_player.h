#pragma once

// A player of a sound the app made itself (a take, the loop) on one bus.

#include <string>

#include "platform/audio/stream.h"
#include "scenes/widgets/player_node.h"

namespace tavrin::app {

class StreamPlayer : public PlayerNode {
 public:
  StreamPlayer(std::string name, int bus);
  std::string_view type_name() const override { return "StreamPlayer"; }

  void set_stream(audio::StreamPtr stream);
  audio::StreamPtr stream() const { return player() ? player()->get_stream() : nullptr; }
  bool has_sound() const { return stream() != nullptr; }
  void play(double from_seconds);
  void stop() { stop_playing(); }
  bool is_playing() const { return player_is_playing(); }
  double get_playback_position() const { return player() ? player()->get_playback_position() : 0; }
  // Reaching `end_seconds`, the player goes on from `start_seconds` at that very frame (see
  // audio::SamplePlayer::set_loop); false when refused.
  bool set_loop(double start_seconds, double end_seconds);
  void clear_loop();
  double loop_end() const { return player() ? player()->get_loop_end() : 0; }  // 0: no loop
};

}  // namespace tavrin::app
