/*
 * Reads a WAV file through a descriptor without loading it whole: a scan of the chunk headers
 * yields the format and the place of the samples, and later reads fetch frames from there. The
 * scan also returns formats that cannot be played, so that a refusal can name them; opening a file
 * for playback is where they are turned away. Sample reads pass their own offsets to pread, so
 * they do not depend on the descriptor's file position.
 */
#include "platform/audio/format/wav_file.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/little_endian.h"
#include "platform/storage/file_reader.h"

namespace tavrin::audio {
namespace {

// Reads n bytes at offset; false when the file holds fewer or the read failed.
bool read_at(int fd, uint64_t offset, uint8_t* out, size_t n) {
  // pread may deliver less than asked, so it is repeated from where it stopped; 0 means the file
  // ended before n bytes.
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, out + got, n - got, off_t(offset + got));
    if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (r <= 0) return false;
    got += size_t(r);
  }
  return true;
}

// Moves the descriptor's file position to the end, which the pread calls here do not notice. A
// failure gives 0, which scan() refuses as too short for a header.
uint64_t file_size(int fd) {
  const off_t end = ::lseek(fd, 0, SEEK_END);
  return end < 0 ? 0 : uint64_t(end);
}

// The chunks of an open file: its format and where its samples lie. nullopt with the reason.
std::optional<WavFormat> scan(int fd, std::string* why) {
  // why must not be null here; the callers pass a string of their own.
  const auto refuse = [&](const char* reason) {
    *why = reason;
    return std::nullopt;
  };
  const uint64_t file_bytes = file_size(fd);
  // The file's first bytes in one read: a take's chunk headers all lie within them.
  std::array<uint8_t, 128> start{};
  const size_t have = size_t(std::min<uint64_t>(file_bytes, start.size()));
  const bool started = have > 0 && read_at(fd, 0, start.data(), have);
  const auto read = [&](uint64_t offset, uint8_t* out, size_t n) {
    // A chunk header at 36 ends at 44 and comes from the buffer; one at 124 would end at 132, past
    // its 128 bytes, and is read from the file.
    if (started && offset + n <= have) {
      std::memcpy(out, start.data() + offset, n);
      return true;
    }
    return read_at(fd, offset, out, n);
  };
  std::array<uint8_t, 40> head{};
  if (file_bytes < 12 || !read(0, head.data(), 12) ||
      std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0)
    return refuse("not a WAV file (no RIFF/WAVE header)");
  WavFormat format;
  bool have_fmt = false, have_data = false;
  uint64_t pos = 12;
  // Goes on until both chunks are found, so a format chunk may also follow the data. Chunk bodies
  // other than the format's are skipped unread.
  while ((!have_fmt || !have_data) && pos + 8 <= file_bytes) {
    if (!read(pos, head.data(), 8)) return refuse("cannot read");
    // Taken out now, because the format chunk's body is read over head below while size is still
    // needed to step on.
    const uint32_t size = load_le32(head.data() + 4);
    if (size > file_bytes - pos - 8) return refuse("WAV chunk is larger than the file");
    // A later format chunk before the data replaces an earlier one, as the whole-file reading
    // takes it.
    if (std::memcmp(head.data(), "fmt ", 4) == 0) {
      if (size < 16) return refuse("WAV format chunk is too short");
      // 40 bytes are enough to reach the extensible format's sub-format at byte 24; whatever
      // follows is left unread.
      const size_t body = size < head.size() ? size : head.size();
      if (!read(pos + 8, head.data(), body)) return refuse("cannot read");
      format.format = load_le16(head.data());
      format.channels = load_le16(head.data() + 2);
      format.sample_rate = int(load_le32(head.data() + 4));
      format.bits = load_le16(head.data() + 14);
      format.sub_format = format.format == 0xFFFE && body >= 40 ? load_le16(head.data() + 24) : 0;
      have_fmt = true;
    } else if (std::memcmp(head.data(), "data", 4) == 0 && !have_data) {
      // The size is kept as the chunk states it; frames() leaves out a trailing part of a frame.
      format.data_offset = pos + 8;
      format.data_bytes = size;
      have_data = true;
    }
    // Summed in 64 bits, since a size near 4 GiB plus the header and pad byte would wrap in 32.
    pos += 8 + uint64_t(size) + (size & 1);
  }
  if (!have_fmt) return refuse("WAV has no format chunk");
  if (!have_data) return refuse("WAV has no data chunk");
  return format;
}

std::string rate_text(int rate) {
  // 44100 -> "44.1", 48000 -> "48", 22050 -> "22.05"
  std::string text = std::to_string(rate / 1000);
  int rest = rate % 1000;
  if (rest != 0) {
    // Adding 1000 keeps the leading zeros: for 11025 the rest is 25, "1025" loses its first digit,
    // and the result is "11.025".
    std::string frac = std::to_string(1000 + rest).substr(1);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    text += "." + frac;
  }
  return text;
}

}  // namespace

// Zero channels, or a sample size that is zero or not whole bytes, give 0 instead of a division by
// zero or a wrong count. 24-bit stereo takes 6 bytes a frame, so 20 data bytes are 3 frames.
uint64_t WavFormat::frames() const {
  const uint64_t frame_bytes = uint64_t(channels) * uint64_t(bits / 8);
  return frame_bytes == 0 || bits % 8 != 0 ? 0 : data_bytes / frame_bytes;
}

// Only PCM and float have a fixed number of bytes per frame to count by; for other formats the
// length is left unknown.
std::optional<double> WavFormat::seconds() const {
  const bool plain = is_pcm() || format == 3 || (format == 0xFFFE && sub_format == 3);
  if (!plain || sample_rate <= 0 || bits <= 0 || bits % 8 != 0) return std::nullopt;
  return double(frames()) / sample_rate;
}

// Worded to follow "is" in an error message, as in "a 24-bit 6-channel 48 kHz WAV"; mono and
// stereo go unmentioned.
std::string WavFormat::describe() const {
  std::string what;
  if (is_pcm() || format == 3 || (format == 0xFFFE && sub_format == 3)) {
    what = std::to_string(bits) + "-bit ";
    if (!is_pcm()) what += "float ";
    if (channels != 1 && channels != 2) what += std::to_string(channels) + "-channel ";
    what += rate_text(sample_rate) + " kHz WAV";
  } else {
    return "a compressed WAV (format " + std::to_string(format == 0xFFFE ? sub_format : format) +
           ")";
  }
  // "an 8-bit", "an 18-bit": the article follows the sound of the number.
  const bool vowel = what.starts_with("8") || what.starts_with("11-") || what.starts_with("18") ||
                     what.starts_with("80");
  return (vowel ? "an " : "a ") + what;
}

std::optional<WavFormat> read_wav_format(const std::filesystem::path& path, std::string* error) {
  std::string why;
  const int fd = storage::open_for_reading(path, &why);
  if (fd < 0) {
    if (error) *error = "cannot open " + path.string() + ": " + why;
    return std::nullopt;
  }
  std::optional<WavFormat> format = scan(fd, &why);
  ::close(fd);
  if (!format && error) *error = path.string() + ": " + why;
  return format;
}

// The descriptor stays the caller's: it is not closed, but its file position is left at the end.
// The reason comes without a path, as none is known here.
std::optional<WavFormat> read_wav_format(int fd, std::string* error) {
  std::string why;
  std::optional<WavFormat> format = scan(fd, &why);
  if (!format && error) *error = why;
  return format;
}

WavFile::~WavFile() {
  close();
}

// Can be called repeatedly. format_ and path_ keep the last file's values.
void WavFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  frames_ = 0;
}

// fd_ and frames_ are set only once every check has passed, so a refused file leaves the object
// closed, though path_ already names it.
bool WavFile::open(const std::filesystem::path& path, std::string* error) {
  close();
  format_ = {};
  path_ = path;
  std::string why;
  const int fd = storage::open_for_reading(path, &why);
  if (fd < 0) {
    if (error) *error = "cannot open " + path.string() + ": " + why;
    return false;
  }
  std::optional<WavFormat> format = scan(fd, &why);
  if (format) format_ = *format;
  const bool playable = format && format->is_pcm16() && format->sample_rate > 0;
  if (format && !format->is_pcm16())
    why = "is " + format->describe() + "; only 16-bit PCM, mono or stereo, is played";
  else if (format && format->sample_rate <= 0)
    why = "WAV has no sample rate";
  if (!playable) {
    ::close(fd);
    if (error) *error = path.string() + ": " + why;
    return false;
  }
  fd_ = fd;
  frames_ = format_.frames();
  return true;
}

// Returns the whole frames read, which may be fewer than asked, 0 at or past the end, and -1
// without an open file or when a read fails, even if part of the data had arrived.
int64_t WavFile::read(uint64_t first, std::span<int16_t> out) const {
  if (fd_ < 0) return -1;
  const uint64_t frame_bytes = uint64_t(format_.channels) * 2;
  // Limited by both the buffer and the file: room for 16384 frames with 1000 left asks for 1000.
  // The test on first keeps the unsigned subtraction from wrapping.
  const uint64_t wanted = std::min<uint64_t>(out.size() / size_t(format_.channels),
                                             first < frames_ ? frames_ - first : 0);
  // Little-endian samples are read straight into place, then turned where the machine is not.
  auto* bytes = reinterpret_cast<uint8_t*>(out.data());
  size_t got = 0;
  const size_t want_bytes = size_t(wanted * frame_bytes);
  const uint64_t at = format_.data_offset + first * frame_bytes;
  while (got < want_bytes) {
    const ssize_t r = ::pread(fd_, bytes + got, want_bytes - got, off_t(at + got));
    if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (r < 0) return -1;
    // The file has become shorter than its header said; what arrived still counts, less any part
    // of a frame, which the division at the end drops.
    if (r == 0) break;
    got += size_t(r);
  }
  const size_t samples = got / 2;
  if constexpr (std::endian::native != std::endian::little)
    for (size_t i = 0; i < samples; ++i) out[i] = int16_t(load_le16(bytes + 2 * i));
  return int64_t(got / frame_bytes);
}

}  // namespace tavrin::audio
