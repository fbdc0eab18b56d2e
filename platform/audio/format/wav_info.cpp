#include "platform/audio/format/wav_info.h"

#include <array>
#include <cstring>
#include <fstream>

#include "platform/core/little_endian.h"

namespace tavrin::audio {
namespace {

std::nullopt_t refuse(std::string* error, const std::filesystem::path& path, std::string why) {
  if (error) *error = path.string() + ": " + why;
  return std::nullopt;
}

bool read_at(std::ifstream& in, uint64_t offset, uint8_t* out, size_t n) {
  in.clear();
  in.seekg(std::streamoff(offset));
  in.read(reinterpret_cast<char*>(out), std::streamsize(n));
  return size_t(in.gcount()) == n;
}

}  // namespace

std::optional<WavInfo> read_wav_info(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  const uint64_t file_bytes = std::filesystem::file_size(path, ec);
  if (ec) return refuse(error, path, "cannot open (" + ec.message() + ")");
  std::ifstream in(path, std::ios::binary);
  if (!in) return refuse(error, path, "cannot open");

  std::array<uint8_t, 40> head{};
  if (file_bytes < 12 || !read_at(in, 0, head.data(), 12) ||
      std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0)
    return refuse(error, path, "not a WAV file (no RIFF/WAVE header)");

  WavInfo info;
  bool have_fmt = false;
  std::optional<uint64_t> data_bytes;
  uint64_t pos = 12;
  while ((!have_fmt || !data_bytes) && pos + 8 <= file_bytes) {
    if (!read_at(in, pos, head.data(), 8)) return refuse(error, path, "cannot read");
    const uint32_t size = load_le32(head.data() + 4);
    if (size > file_bytes - pos - 8)
      return refuse(error, path, "WAV chunk is larger than the file");
    if (std::memcmp(head.data(), "fmt ", 4) == 0) {
      if (size < 16) return refuse(error, path, "WAV format chunk is too short");
      const size_t body = size < head.size() ? size : head.size();
      if (!read_at(in, pos + 8, head.data(), body)) return refuse(error, path, "cannot read");
      const uint16_t format = load_le16(head.data());
      const bool extensible_pcm =
          format == 0xFFFE && body >= 40 && load_le16(head.data() + 24) == 1;
      if (format != 1 && !extensible_pcm)
        return refuse(error, path, "WAV is not PCM (format " + std::to_string(format) + ")");
      const int bits = load_le16(head.data() + 14);
      if (bits != 16)
        return refuse(error, path, "WAV has " + std::to_string(bits) + "-bit samples");
      info.channels = load_le16(head.data() + 2);
      info.sample_rate = int(load_le32(head.data() + 4));
      if (info.channels != 1 && info.channels != 2)
        return refuse(error, path, "WAV has " + std::to_string(info.channels) + " channels");
      if (info.sample_rate <= 0) return refuse(error, path, "WAV has no sample rate");
      have_fmt = true;
    } else if (std::memcmp(head.data(), "data", 4) == 0 && !data_bytes) {
      data_bytes = size;
    }
    pos += 8 + uint64_t(size) + (size & 1);
  }
  if (!have_fmt) return refuse(error, path, "WAV has no format chunk");
  if (!data_bytes) return refuse(error, path, "WAV has no data chunk");
  info.frames = *data_bytes / (uint64_t(info.channels) * 2);
  return info;
}

}  // namespace tavrin::audio
