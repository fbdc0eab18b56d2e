#include "scenes/recorder/take_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/audio/mixer.h"
#include "platform/core/little_endian.h"
#include "platform/storage/file_io.h"
#include "platform/storage/user_data_dir.h"

namespace tavrin::app {

static_assert(TakeFile::HEADER_BYTES == audio::WAV_HEADER_BYTES);

namespace {

using Header = std::array<uint8_t, TakeFile::HEADER_BYTES>;

Header our_header(uint64_t data_bytes) {
  // 16-bit stereo at the mixer's rate, sized for what is written so far.
  return audio::wav_header(2, audio::SAMPLE_RATE, uint32_t(data_bytes));
}

enum class Found { Ours, Blank, Foreign };

// Our header (its sizes aside), a blank one (a crash can leave the first block zeroed), or
// someone else's file: only the first two are mended, the app having written the format itself.
Found what_header(const Header& head, size_t got) {
  const auto zero = [&](size_t from, size_t to) {
    return std::all_of(head.begin() + from, head.begin() + to, [](uint8_t b) { return b == 0; });
  };
  if (zero(0, got)) return Found::Blank;
  if (got < TakeFile::HEADER_BYTES) return Found::Foreign;
  const Header ours = our_header(0);
  const auto same = [&](size_t from, size_t to) {
    return std::equal(head.begin() + from, head.begin() + to, ours.begin() + from);
  };
  if (!same(0, 4) || !same(8, 16)) return Found::Foreign;
  // The format and the data chunk's name are ours, or not yet written.
  if (!(same(16, 36) || zero(16, 36)) || !(same(36, 40) || zero(36, 40))) return Found::Foreign;
  return Found::Ours;
}

}  // namespace

TakeFile::TakeFile(std::filesystem::path dir) : path_(std::move(dir) / FILE_NAME) {}

bool TakeFile::write_header(std::string* error) {
  return file_.write_at(0, our_header(std::min(data_bytes_, max_data_bytes_)), error);
}

std::optional<std::string> TakeFile::set_aside() const {
  return storage::UserDataDir(path_.parent_path()).move_aside(FILE_NAME, SET_ASIDE_SUFFIX);
}

bool TakeFile::begin(std::string* error) {
  data_bytes_ = 0;
  write_failed_ = false;
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) set_aside();
  if (!file_.create(path_, error)) return false;
  if (!write_header(error)) {
    discard();
    return false;
  }
  return true;
}

bool TakeFile::append(std::span<const int16_t> frames) {
  if (!file_.is_open()) return false;
  const size_t room = size_t((max_data_bytes_ - std::min(data_bytes_, max_data_bytes_)) / 2);
  frames = frames.first(std::min(frames.size(), room) / 2 * 2);
  scratch_.resize(frames.size() * 2);
  for (size_t i = 0; i < frames.size(); ++i)
    store_le16(scratch_.data() + 2 * i, uint16_t(frames[i]));
  if (!file_.write_at(HEADER_BYTES + data_bytes_, scratch_, &last_write_error_)) {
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
  // A take left longer than a WAV holds is kept as the WAV its header describes.
  if (file_.size() > int64_t(HEADER_BYTES + data_bytes_) &&
      !file_.truncate(HEADER_BYTES + data_bytes_, error))
    return {};
  // Only the file itself is moved: had a link taken its place meanwhile, the save would be one.
  struct stat st {};
  if (::lstat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    if (error) *error = path_.string() + ": the take is no longer a file";
    return {};
  }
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
  struct stat st {};
  return ::lstat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TakeFile::LeftOver TakeFile::adopt_left_over(std::string* error) {
  LeftOver found;
  const auto put_aside = [&](std::string reason) {
    file_.close();
    if (std::optional<std::string> name = set_aside()) {
      found.kind = LeftOver::Kind::SetAside;
      found.reason = std::move(reason);
      found.kept_as = std::move(*name);
    } else if (error) {
      *error = path_.string() + " " + reason + " and cannot be set aside";
    }
    return found;
  };
  struct stat st {};
  if (::lstat(path_.c_str(), &st) != 0) return found;
  if (!S_ISREG(st.st_mode)) return put_aside(storage::not_a_regular_file(st.st_mode));
  if (!file_.open_existing(path_, error)) return found;
  Header head{};
  const int64_t got = file_.read_at(0, head);
  const int64_t size = file_.size();
  if (got < 0 || size < 0) {
    file_.close();
    if (error) *error = path_.string() + ": cannot be read";
    return found;
  }
  const Found header = what_header(head, size_t(got));
  if (header == Found::Foreign) return put_aside("is not a take this app wrote");
  if (uint64_t(size) < HEADER_BYTES + 4) {  // not one whole frame: nothing to keep
    discard();
    return found;
  }
  // A frame cut short by the crash is left out.
  const uint64_t data = (uint64_t(size) - HEADER_BYTES) / 4 * 4;
  data_bytes_ = std::min(data, max_data_bytes_);
  if (!finish(error)) {
    file_.close();
    return found;
  }
  file_.close();
  found.kind = LeftOver::Kind::Take;
  found.frames = frames();
  found.header_mended = header == Found::Blank;
  found.frames_past_limit = (data - data_bytes_) / 4;
  return found;
}

}  // namespace tavrin::app
