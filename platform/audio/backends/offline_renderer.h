#pragma once

// Headless runs: renders the mixer on the calling thread, exactly the frames asked for, and can
// write everything that reaches "Master" to a WAV file (--record-output).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/format/wav_writer.h"

namespace tavrin::audio {

class Mixer;

// Main thread: in a headless run the main thread is also the audio thread.
class OfflineRenderer {
 public:
  explicit OfflineRenderer(Mixer& mixer);

  // Starts writing the output as a 16-bit stereo 44 100 Hz WAV file.
  bool record_output_to(const std::filesystem::path& path, std::string* error);
  // Renders exactly `frames` frames; the span lives until the next call.
  std::span<const float> render(int frames);
  // Closes the output file; false (with a reason) if writing failed at any point.
  bool finish(std::string* error);
  uint64_t frames_rendered() const { return frames_; }

 private:
  Mixer& mixer_;
  std::vector<float> buffer_;
  WavWriter writer_;
  bool write_failed_ = false;
  std::string write_error_;
  uint64_t frames_ = 0;
};

}  // namespace tavrin::audio
