#pragma once

// A WAV file written as it grows (16-bit PCM): the header is patched with the sizes on close.
// Refuses to grow past what a WAV file can describe. The file replaces its target only when it
// closes whole (storage/atomic_file.h): a failed write leaves no partial file and the old one as
// it was.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/storage/atomic_file.h"

namespace tavrin::audio {

// Main thread (or any one thread that may do I/O), never the audio thread.
class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();  // closes, patching the header
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool open(const std::filesystem::path& path, int channels, int sample_rate, std::string* error,
            storage::ExistingTarget existing = storage::ExistingTarget::FileOrLink);
  bool is_open() const { return file_.is_open(); }
  // The first failure is kept: later appends and close() report it, and nothing is written.
  // Interleaved samples, a whole number of frames. False (and nothing written) when the file
  // would pass the WAV limit or the disk refuses.
  bool append_pcm16(std::span<const int16_t> samples, std::string* error);
  // Floats are converted with saturation: beyond full scale they clip, never wrap.
  bool append_float(std::span<const float> samples, std::string* error);
  bool close(std::string* error);
  // Drops what was written: the target stays as it was.
  void abort();
  uint64_t data_bytes() const { return data_bytes_; }

  // For tests: a lower limit than the format's own.
  void set_max_data_bytes(uint64_t bytes) { max_data_bytes_ = bytes; }

 private:
  bool failed(std::string* error) const;

  storage::AtomicFile file_;
  std::filesystem::path path_;
  std::string failure_;
  int channels_ = 2;
  uint64_t data_bytes_ = 0;
  uint64_t max_data_bytes_ = 0;
  std::vector<uint8_t> scratch_;
};

}  // namespace tavrin::audio
