#pragma once

// WAV files as the app reads and writes them: 16-bit PCM, mono or stereo. Reading refuses
// anything else with a clear error instead of playing it as noise.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/storage/atomic_file.h"

namespace tavrin::audio {

struct WavData {
  int channels = 2;
  int sample_rate = 44100;
  std::vector<int16_t> samples;  // interleaved

  size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
  double seconds() const { return sample_rate > 0 ? double(frames()) / sample_rate : 0.0; }
};

// Where a WAV file's samples lie in its bytes: whole frames of interleaved little-endian 16-bit
// samples, `samples` long from `data`.
struct WavLayout {
  int channels = 2;
  int sample_rate = 44100;
  std::span<const uint8_t> data;
};

// Any thread. Checks every chunk size against the bytes there are.
std::optional<WavLayout> parse_wav_layout(std::span<const uint8_t> bytes, std::string* error);
// Any thread; allocates. The same checks, the samples copied out.
std::optional<WavData> parse_wav(std::span<const uint8_t> bytes, std::string* error);
// A file that is not a regular file (a FIFO or a device is refused without waiting on it), or is
// larger than storage::WAV_MAX_FILE_BYTES, is refused with the reason.
std::optional<WavData> read_wav(const std::filesystem::path& path, std::string* error);

// The canonical header of a 16-bit PCM file whose data chunk holds `data_bytes`.
constexpr size_t WAV_HEADER_BYTES = 44;
std::array<uint8_t, WAV_HEADER_BYTES> wav_header(int channels, int sample_rate,
                                                 uint32_t data_bytes);
// The canonical header followed by the samples.
std::vector<uint8_t> encode_wav(const WavData& wav);
// Replaces path whole or not at all (storage/atomic_file.h); error gives the system's reason.
bool write_wav(const std::filesystem::path& path, const WavData& wav, std::string* error,
               storage::ExistingTarget existing = storage::ExistingTarget::FileOrLink);

// Largest data chunk a WAV file can describe (its sizes are 32-bit).
constexpr uint64_t WAV_MAX_DATA_BYTES = 0xFFFFFFFFull - 36;

}  // namespace tavrin::audio
