#include "scenes/recorder/take_file.h"

#include <cstring>
#include <fstream>

#include "platform/audio/format/wav.h"
#include "platform/audio/mixer.h"
#include "platform/core/little_endian.h"

namespace tavrin::app {

static_assert(TakeFile::HEADER_BYTES == audio::WAV_HEADER_BYTES);

TakeFile::TakeFile(std::filesystem::path dir) : path_(std::move(dir) / FILE_NAME) {}

bool TakeFile::write_header(std::string* error) {
  // 16-bit stereo at the mixer's rate, sized for what is written so far.
  const auto header = audio::wav_header(2, audio::SAMPLE_RATE, uint32_t(data_bytes_));
  return file_.write_at(0, header, error);
}

bool TakeFile::begin(std::string* error) {
  data_bytes_ = 0;
  write_failed_ = false;
  if (!file_.create(path_, error)) return false;
  if (!write_header(error)) {
    discard();
    return false;
  }
  return true;
}

bool TakeFile::append(std::span<const int16_t> frames) {
  if (!file_.is_open()) return false;
  scratch_.resize(frames.size() * 2);
  for (size_t i = 0; i < frames.size(); ++i)
    store_le16(scratch_.data() + 2 * i, uint16_t(frames[i]));
  if (!file_.write_at(HEADER_BYTES + data_bytes_, scratch_, nullptr)) {
    write_failed_ = true;
    return false;
  }
  data_bytes_ += scratch_.size();
  return true;
}

bool TakeFile::finish(std::string* error) {
  if (!file_.is_open() && !file_.open_existing(path_, error)) return false;
  return write_header(error) && file_.sync(error);
}

storage::MoveResult TakeFile::save_as(const std::filesystem::path& target, storage::MoveMode mode,
                                      std::string* error) {
  if (!finish(error)) return {};
  storage::MoveResult moved = storage::move_file_into_place(path_, target, mode, error);
  if (moved.ok) {
    file_.close();
    data_bytes_ = 0;
  }
  return moved;
}

void TakeFile::discard() {
  file_.close();
  data_bytes_ = 0;
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

bool TakeFile::exists() const {
  std::error_code ec;
  return std::filesystem::is_regular_file(path_, ec);
}

std::optional<uint64_t> TakeFile::adopt_left_over(std::string* error) {
  if (!exists()) return std::nullopt;
  char magic[12] = {};
  {
    std::ifstream in(path_, std::ios::binary);
    in.read(magic, sizeof magic);
  }
  std::error_code ec;
  const uint64_t size = std::filesystem::file_size(path_, ec);
  const bool ours =
      !ec && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0;
  if (!ours || size < HEADER_BYTES + 4) {
    discard();
    return std::nullopt;
  }
  // A frame cut short by the crash is left out.
  data_bytes_ = (size - HEADER_BYTES) / 4 * 4;
  if (!finish(error)) return std::nullopt;
  file_.close();
  return frames();
}

}  // namespace tavrin::app
