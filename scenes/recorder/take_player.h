#pragma once

// A recorded take played back from its file, on a bus (the master bus unless told): read from
// the disk as it plays (audio::FilePlayer), so a take of any length costs the same few megabytes
// and opens at once. Plays from a point, pauses, resumes and stops, and says when the take has
// played to its end. Without a mixer it opens and reports all the same.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/file_player.h"
#include "platform/audio/format/wav_file.h"
#include "scenes/widgets/player_node.h"

namespace tavrin::app {

class TakePlayer : public PlayerNode {
 public:
  explicit TakePlayer(std::string name = "player");
  TakePlayer(std::string name, int bus);
  ~TakePlayer() override;
  std::string_view type_name() const override { return "TakePlayer"; }

  // Main thread. Opens the take afresh (it may have changed since it was last played); false (and
  // nothing loaded) when the file is not a WAV that can be played, with the reason in error.
  bool load(const std::filesystem::path& file, std::string* error);
  // Drops the loaded take (a deleted file), stopping it first.
  void unload();
  bool has_sound() const { return loaded_; }

  void play(double from_seconds);
  void stop();
  void set_paused(bool paused);
  bool is_paused() const { return paused_; }
  // A paused take still counts as playing.
  bool is_playing() const { return playing_; }
  // Seconds into the take; 0 when stopped.
  double get_playback_position() const;
  // What the audio thread had to leave silent this play because the disk fell behind.
  uint64_t starved_frames() const { return file_ ? file_->starved_frames() : 0; }

 private:
  void played_to_end() override;

  std::unique_ptr<audio::FilePlayer> file_;  // null without a mixer
  audio::WavFile probe_;  // without a mixer: the take is still opened, to say whether it plays
  bool loaded_ = false;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace tavrin::app
