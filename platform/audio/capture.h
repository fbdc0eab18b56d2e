#pragma once

// The recording tap: a capture effect on a bus records what passes it as 16-bit stereo. Memory
// chunks are handed to the audio thread in advance, so a recording of any length never
// allocates there.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/format/wav.h"
#include "platform/audio/stream.h"

namespace tavrin::audio {

class Mixer;
class CaptureEffect;

// Main-thread handle, owned by the mixer (Mixer::add_bus_capture).
class Capture {
 public:
  // Frames of one chunk (about 0.74 s) and chunks kept ready ahead of the writer.
  static constexpr int CHUNK_FRAMES = 32768;
  static constexpr int CHUNKS_AHEAD = 8;
  // The most a WAV file can hold (about 6.7 hours).
  static constexpr uint64_t WAV_LIMIT_FRAMES = WAV_MAX_DATA_BYTES / 4;

  // Main thread, by the mixer.
  Capture(Mixer& mixer, CaptureEffect* effect);
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  // Main thread. On: starts a new capture, dropping the last one. Off: the recording is what
  // the audio thread had captured when this was called.
  void set_recording_active(bool on);
  bool is_recording_active() const;
  // Main thread. True when the capture stopped itself at the limit.
  bool reached_limit() const;
  // Main thread. What the last start..stop captured (so far, while recording), playable by a
  // SamplePlayer; null before the first capture.
  StreamPtr get_recording();
  double get_recording_seconds() const;
  uint64_t get_recording_frames() const;
  // Main thread. 16-bit stereo 44 100 Hz; false with a reason on failure.
  bool save_to_wav(const std::filesystem::path& path, std::string* error) const;

  // Main thread. The most frames one capture holds (WAV_LIMIT_FRAMES unless lowered, e.g. to
  // test the limit); applies from the next start.
  void set_frame_limit(uint64_t frames);

  // Main thread, from Mixer::process_main_thread: keeps chunks ahead of the writer and notices
  // when the capture stopped itself.
  void process_main_thread();

 private:
  uint64_t frames_now() const;
  void copy_frames(uint64_t first, uint64_t count, int16_t* out) const;

  Mixer& mixer_;
  CaptureEffect* effect_;
  std::vector<std::unique_ptr<int16_t[]>> chunks_;  // in the order the writer takes them
  uint32_t generation_ = 0;
  bool active_ = false;
  bool limit_hit_ = false;
  uint64_t stopped_frames_ = 0;
  uint64_t frame_limit_ = WAV_LIMIT_FRAMES;
  StreamPtr recording_;
  uint64_t recording_frames_ = 0;  // frames in recording_
};

}  // namespace tavrin::audio
