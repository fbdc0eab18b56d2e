#pragma once

// A voice of the mixer that plays a WAV file from the disk as it goes, for sounds too long to be
// held in memory (a take of hours): only a ring of about three seconds is kept, filled on the
// main thread once per pass of the mixer, never on the audio thread. Plays at the file's own
// rate (44 100 Hz, 16-bit, mono or stereo), from a point, with pause, stop and a finished event,
// into a bus, as a SamplePlayer does.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/format/wav_file.h"
#include "platform/audio/voices.h"

namespace tavrin::audio {

class Mixer;
class StreamFeed;

// Every call is for the main thread.
class FilePlayer final : public VoiceOwner {
 public:
  explicit FilePlayer(Mixer& mixer);
  ~FilePlayer();  // stops its voice
  FilePlayer(const FilePlayer&) = delete;
  FilePlayer& operator=(const FilePlayer&) = delete;

  // Opens the file (only its header is read) after stopping what plays. False with the reason,
  // the format named by what it is, for what cannot be played.
  bool open(const std::filesystem::path& path, std::string* error);
  void close();
  bool is_open() const { return file_.is_open(); }
  const std::filesystem::path& path() const { return file_.path(); }
  int64_t frames() const { return int64_t(file_.frames()); }
  double seconds() const;

  void set_bus(int bus);
  // Plays from `from_seconds` (a restart when it plays: the old sound fades out under the new
  // one); the first seconds are read before this returns, so the sound starts in the next block.
  void play(double from_seconds = 0.0);
  // Ends the sound with the mixer's short fade.
  void stop();
  void set_paused(bool paused);
  bool is_paused() const { return paused_; }
  bool is_playing() const { return playing_; }
  // Seconds into the file; 0 when stopped.
  double get_playback_position() const;
  // Frames the audio thread had to leave silent because the disk fell behind, this play.
  uint64_t starved_frames() const;

  // Called from Mixer::process_main_thread when the file played to its end.
  std::function<void()> on_finished;

 private:
  bool awaits_end() const override { return playing_; }
  void finished_by_audio() override;
  bool feed() override;
  void mixer_gone() override { slot_ = -1; }
  // Reads into the ring what room it has; false once the whole file is in.
  bool top_up();
  void trace(const char* what) const;

  Voices* voices_;
  int slot_ = -1;
  int bus_ = 0;
  WavFile file_;
  std::shared_ptr<StreamFeed> feed_;
  std::vector<int16_t> scratch_;  // frames read from the disk on their way into the feed
  bool playing_ = false;
  bool paused_ = false;
  double from_seconds_ = 0.0;
  uint32_t generation_ = 0;
};

}  // namespace tavrin::audio
