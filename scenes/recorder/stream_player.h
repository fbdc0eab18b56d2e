#pragma once

// A player of a sound the app made itself (a take, the loop) on one bus: a sound in memory (the
// loop, which plays seamlessly round), or a file read from the disk as it plays (a take's
// preview, of any length).

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/file_player.h"
#include "platform/audio/stream.h"
#include "scenes/widgets/player_node.h"

namespace tavrin::app {

class StreamPlayer : public PlayerNode {
 public:
  StreamPlayer(std::string name, int bus);
  std::string_view type_name() const override { return "StreamPlayer"; }

  // A sound in memory; null drops what was set (a file too).
  void set_stream(audio::StreamPtr stream);
  audio::StreamPtr stream() const { return player() ? player()->get_stream() : nullptr; }
  // The sound read from `file` as it plays, in place of a stream; false (and no sound) when the
  // file cannot be played, with the reason in error.
  bool set_file(const std::filesystem::path& file, std::string* error);
  bool has_sound() const { return stream() != nullptr || playing_file(); }
  void play(double from_seconds);
  void stop();
  bool is_playing() const;
  double get_playback_position() const;
  // Reaching `end_seconds`, the player goes on from `start_seconds` at that very frame (see
  // audio::SamplePlayer::set_loop); false when refused. A sound in memory only.
  bool set_loop(double start_seconds, double end_seconds);
  void clear_loop();
  double loop_end() const { return player() ? player()->get_loop_end() : 0; }  // 0: no loop

 private:
  bool playing_file() const { return file_ && file_->is_open(); }

  std::unique_ptr<audio::FilePlayer> file_;  // null without a mixer
};

}  // namespace tavrin::app
