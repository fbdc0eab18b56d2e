#pragma once

// What a WAV file holds, read from its chunk headers alone: the sample body is never read, so a
// list of hundreds of long takes opens at once. Chunks may come in any order.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tavrin::audio {

struct WavInfo {
  int channels = 0;
  int sample_rate = 0;
  uint64_t frames = 0;  // whole frames in the data chunk

  double seconds() const { return sample_rate > 0 ? double(frames) / sample_rate : 0.0; }
};

// Any thread. The same files as read_wav takes (16-bit PCM, mono or stereo, any rate); anything
// else, or a chunk that claims more bytes than the file has, is refused with a reason. Sizes are
// read as WAV files give them, unsigned 32-bit: a take of up to 4 GiB is listed with its length.
// (wav_file.h reads the same header; this is its summary for lists.)
std::optional<WavInfo> read_wav_info(const std::filesystem::path& path, std::string* error);

}  // namespace tavrin::audio
