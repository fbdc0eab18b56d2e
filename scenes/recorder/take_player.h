#pragma once

// A recorded take played back from its file on the master bus: loads the file once, plays from a
// point, pauses, resumes and stops, and says when the take has played to its end. Without a mixer
// (a screen built for a test of its layout) it loads and reports but stays silent.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/sample_player.h"
#include "platform/audio/stream.h"
#include "platform/scene/node.h"

namespace tavrin::app {

class TakePlayer : public scene::Node {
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

  std::function<void()> on_finished;

 private:
  std::unique_ptr<audio::SamplePlayer> player_;
  audio::StreamPtr stream_;
  std::filesystem::path path_;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace tavrin::app
