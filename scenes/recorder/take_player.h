#pragma once

// A recorded take played back from its file on the master bus: loads the file once, plays from a
// point, pauses, resumes and stops, and says when the take has played to its end. Without a mixer
// it loads and reports all the same.

#include <filesystem>
#include <string>

#include "platform/audio/stream.h"
#include "scenes/widgets/player_node.h"

namespace tavrin::app {

class TakePlayer : public PlayerNode {
 public:
  explicit TakePlayer(std::string name = "player");
  ~TakePlayer() override;
  std::string_view type_name() const override { return "TakePlayer"; }

  // Main thread. Loads the take unless it is the one loaded; false (and nothing loaded) when the
  // file is not a WAV that can be played, with the reason in error.
  bool load(const std::filesystem::path& file, std::string* error);
  // Drops the loaded take (a deleted file), stopping it first.
  void unload();

  void play(double from_seconds);
  void stop();
  void set_paused(bool paused);
  bool is_paused() const { return paused_; }
  // A paused take still counts as playing.
  bool is_playing() const { return playing_; }
  // Seconds into the take; 0 when stopped.
  double get_playback_position() const;

 private:
  void played_to_end() override;

  audio::StreamPtr stream_;
  std::filesystem::path path_;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace tavrin::app
