#pragma once

// The recording tap: a capture effect on a bus records what passes it as 16-bit stereo. Memory
// chunks are handed to the audio thread in advance, so a recording of any length never
// allocates there.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_limits.h"
#include "platform/audio/format/wav.h"
#include "platform/audio/stream.h"

namespace tavrin::audio {

class Mixer;
class CaptureEffect;

// Main-thread handle, owned by the mixer (Mixer::add_bus_capture).
class Capture {
 public:
  // Frames of one chunk (about 0.74 s) and chunks kept ready ahead of the writer.
  static constexpr int CHUNK_FRAMES = CAPTURE_CHUNK_FRAMES;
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

  // Main thread. A take too long to hold in memory: with a spill set, every frame captured is
  // handed to it in order (interleaved 16-bit stereo) once per main-thread pass and at stop, and
  // the chunks it has taken are freed. It answers false when it could not take them (a full
  // disk): they stay and are offered again on the next pass. A spilled take is the spill's own:
  // get_recording() is then null and save_to_wav() refuses.
  using Spill = std::function<bool(std::span<const int16_t> frames)>;
  void set_spill(Spill spill);
  // Main thread. Hands everything captured so far to the spill; true when it holds all of it.
  bool flush_spill();
  uint64_t spilled_frames() const { return spilled_frames_; }

  // Main thread, from Mixer::process_main_thread: keeps chunks ahead of the writer, notices
  // when the capture stopped itself and feeds the spill.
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
  Spill spill_;
  uint64_t spilled_frames_ = 0;  // chunks before this frame's chunk are freed
};

}  // namespace tavrin::audio
