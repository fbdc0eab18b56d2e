/*
 * Turns 16-bit PCM WAV bytes into samples and back. Reading walks the chunks once to find the
 * samples in place, then decodes a copy; a refusal passes its reason up, and the file reader puts
 * the path in front. Writing checks that the length fits the header's 32-bit sizes, builds header
 * and samples in memory, and hands the whole to an atomic replace.
 */
#include "platform/audio/format/wav.h"

#include <algorithm>
#include <cstring>

#include "platform/core/little_endian.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/file_reader.h"

namespace tavrin::audio {
namespace {

// Returns nullopt so a caller can report and leave in one statement; a null error drops the
// message.
std::nullopt_t fail(std::string* error, std::string msg) {
  if (error) *error = std::move(msg);
  return std::nullopt;
}

}  // namespace

std::optional<WavLayout> parse_wav_layout(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return fail(error, "not a WAV file (no RIFF/WAVE header)");
  size_t pos = 12;
  bool have_fmt = false;
  WavLayout wav;
  int bits = 0;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    uint32_t size = load_le32(chunk + 4);
    // Subtracting cannot wrap, because the loop condition guarantees pos + 8 bytes, while adding
    // size to pos could where size_t is 32 bits.
    if (size > bytes.size() - pos - 8) return fail(error, "WAV chunk is larger than the file");
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) return fail(error, "WAV format chunk is too short");
      uint16_t format = load_le16(body);
      wav.channels = load_le16(body + 2);
      wav.sample_rate = static_cast<int>(load_le32(body + 4));
      bits = load_le16(body + 14);
      // The extensible format 0xFFFE carries its real format code at byte 24 of the chunk body, so
      // it passes only when the chunk is long enough and that code is 1, PCM.
      if (format != 1 && !(format == 0xFFFE && size >= 40 && load_le16(body + 24) == 1))
        return fail(error, "WAV is not PCM (format " + std::to_string(format) + ")");
      if (bits != 16)
        return fail(error,
                    "WAV has " + std::to_string(bits) + "-bit samples; only 16-bit is played");
      if (wav.channels != 1 && wav.channels != 2)
        return fail(error, "WAV has " + std::to_string(wav.channels) +
                               " channels; only mono or stereo is played");
      if (wav.sample_rate <= 0) return fail(error, "WAV has no sample rate");
      have_fmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!have_fmt) return fail(error, "WAV data comes before its format");
      size_t frame_bytes = size_t(wav.channels) * 2;
      // A trailing part of a frame is dropped: 10 bytes of stereo, at 4 bytes a frame, give 8. The
      // span points into the caller's bytes and is valid only as long as they are.
      wav.data = {body, size - size % frame_bytes};
      return wav;
    }
    // Chunks are padded to an even length that their size leaves out: a size of 5 moves on by 14.
    pos += 8 + size + (size & 1);
  }
  return fail(error, have_fmt ? "WAV has no data chunk" : "WAV has no format chunk");
}

std::optional<WavData> parse_wav(std::span<const uint8_t> bytes, std::string* error) {
  const std::optional<WavLayout> layout = parse_wav_layout(bytes, error);
  if (!layout) return std::nullopt;
  WavData wav;
  wav.channels = layout->channels;
  wav.sample_rate = layout->sample_rate;
  wav.samples.resize(layout->data.size() / 2);
  // Assembled from bytes, so neither the machine's byte order nor the alignment of the data
  // matters.
  for (size_t i = 0; i < wav.samples.size(); ++i)
    wav.samples[i] = static_cast<int16_t>(load_le16(layout->data.data() + 2 * i));
  return wav;
}

std::optional<WavData> read_wav(const std::filesystem::path& path, std::string* error) {
  std::string why;
  const std::optional<std::string> bytes =
      storage::read_whole_file(path, size_t(storage::WAV_MAX_FILE_BYTES), &why);
  if (!bytes) return fail(error, "cannot open " + path.string() + ": " + why);
  auto wav = parse_wav({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, &why);
  if (!wav) return fail(error, path.string() + ": " + why);
  return wav;
}

std::array<uint8_t, WAV_HEADER_BYTES> wav_header(int channels, int sample_rate,
                                                 uint32_t data_bytes) {
  std::array<uint8_t, WAV_HEADER_BYTES> header{};
  uint8_t* p = header.data();
  std::memcpy(p, "RIFF", 4);
  // Counts everything after this field, the 44 header bytes less the first 8, plus the data. Above
  // WAV_MAX_DATA_BYTES the sum would wrap.
  store_le32(p + 4, 36 + data_bytes);
  std::memcpy(p + 8, "WAVEfmt ", 8);
  store_le32(p + 16, 16);
  store_le16(p + 20, 1);
  store_le16(p + 22, uint16_t(channels));
  store_le32(p + 24, uint32_t(sample_rate));
  store_le32(p + 28, uint32_t(sample_rate * channels * 2));
  store_le16(p + 32, uint16_t(channels * 2));
  store_le16(p + 34, 16);
  std::memcpy(p + 36, "data", 4);
  store_le32(p + 40, data_bytes);
  return header;
}

// The byte count is narrowed to 32 bits for the header, so the length has to be checked
// beforehand, as write_wav does.
std::vector<uint8_t> encode_wav(const WavData& wav) {
  const auto header =
      wav_header(wav.channels, wav.sample_rate, static_cast<uint32_t>(wav.samples.size() * 2));
  std::vector<uint8_t> out(header.size() + wav.samples.size() * 2);
  std::copy(header.begin(), header.end(), out.begin());
  for (size_t i = 0; i < wav.samples.size(); ++i)
    store_le16(out.data() + header.size() + 2 * i, static_cast<uint16_t>(wav.samples[i]));
  return out;
}

bool write_wav(const std::filesystem::path& path, const WavData& wav, std::string* error,
               storage::ExistingTarget existing) {
  if (wav.samples.size() * 2 > WAV_MAX_DATA_BYTES) {
    if (error) *error = "recording is too long for a WAV file";
    return false;
  }
  const std::vector<uint8_t> bytes = encode_wav(wav);
  return storage::write_file_atomic(path,
                                    {reinterpret_cast<const char*>(bytes.data()), bytes.size()},
                                    error, storage::FileAccess::Shared, existing);
}

}  // namespace tavrin::audio
