#pragma once

// A WAV file read in parts, never held whole: its header's chunks are scanned once (in any
// order), then its samples are read from the disk where they are asked for. What the recordings
// list shows and what a take plays from both come from this one reading of the header.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace tavrin::audio {

// What a WAV file's format chunk says, playable or not.
struct WavFormat {
  uint16_t format = 0;  // 1 PCM, 3 float, 0xFFFE extensible (its sub-format in `sub_format`)
  uint16_t sub_format = 0;
  int channels = 0;
  int sample_rate = 0;
  int bits = 0;
  uint64_t data_offset = 0;  // where the samples start in the file
  uint32_t data_bytes = 0;   // the data chunk's size (WAV sizes are unsigned 32-bit)

  bool is_pcm() const { return format == 1 || (format == 0xFFFE && sub_format == 1); }
  // 16-bit PCM, mono or stereo, at any rate: what the app's readers take.
  bool is_pcm16() const { return is_pcm() && bits == 16 && (channels == 1 || channels == 2); }
  // Whole frames in the data chunk (none for a format without whole bytes per frame).
  uint64_t frames() const;
  // The length of a PCM or float file; none for a compressed one or one without a rate.
  std::optional<double> seconds() const;
  // For people, with its article: "a 24-bit 48 kHz WAV", "a 16-bit 6-channel 44.1 kHz WAV",
  // "a 32-bit float 96 kHz WAV", "a compressed WAV (format 2)".
  std::string describe() const;
};

// Any thread. The format of a WAV file from its header alone; nullopt with the reason ("not a
// WAV file (no RIFF/WAVE header)", "WAV chunk is larger than the file", ...) when it is none. A
// FIFO or a device is refused without waiting on it.
std::optional<WavFormat> read_wav_format(const std::filesystem::path& path, std::string* error);
// The same for a file already open (the descriptor stays open); the reason names no file.
std::optional<WavFormat> read_wav_format(int fd, std::string* error);

// One thread at a time (the main thread for a take that plays). 16-bit PCM, mono or stereo.
class WavFile {
 public:
  WavFile() = default;
  ~WavFile();
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  // False, with "cannot open PATH: why" or "PATH: why", for what is not a WAV file or not 16-bit
  // PCM mono or stereo; `format()` then holds what the header said, when it could be read.
  bool open(const std::filesystem::path& path, std::string* error);
  void close();
  bool is_open() const { return fd_ >= 0; }
  const WavFormat& format() const { return format_; }
  const std::filesystem::path& path() const { return path_; }
  uint64_t frames() const { return frames_; }

  // Interleaved frames from frame `first` into `out` (whole frames): how many frames were read,
  // fewer where the file ends early, -1 when the disk refused.
  int64_t read(uint64_t first, std::span<int16_t> out) const;

 private:
  int fd_ = -1;
  WavFormat format_;
  uint64_t frames_ = 0;
  std::filesystem::path path_;
};

}  // namespace tavrin::audio
