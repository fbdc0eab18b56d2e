#pragma once

// The take being recorded, on the disk from its first frames: a WAV file under a name the
// recordings list never shows, written from the main thread as the capture hands its frames
// over. Saving moves it into place in one step; a take a crash or kill left behind is found at
// the next start and can still be kept. Only a regular file is ever written or kept under that
// name: a link is never followed, a FIFO or device never opened, and whatever else stands there
// is set aside (renamed), never deleted.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/format/wav.h"
#include "platform/storage/file_move.h"
#include "platform/storage/growing_file.h"

namespace tavrin::app {

// Main thread.
class TakeFile {
 public:
  static constexpr const char* FILE_NAME = "recording_in_progress.take";
  static constexpr const char* SET_ASIDE_SUFFIX = ".unreadable";
  static constexpr uint64_t HEADER_BYTES = 44;
  // The most samples a take holds: what a WAV header can describe, in whole frames.
  static constexpr uint64_t MAX_DATA_BYTES = audio::WAV_MAX_DATA_BYTES / 4 * 4;

  explicit TakeFile(std::filesystem::path dir);
  const std::filesystem::path& path() const { return path_; }

  // A new, empty take (an earlier one of the same file is dropped; something else than a file in
  // its place is set aside first).
  bool begin(std::string* error);
  // Interleaved 16-bit stereo frames, after those already there; false when the disk refused
  // them (nothing counts as written; the same frames are offered again). Frames past the most a
  // take holds are dropped.
  bool append(std::span<const int16_t> frames);
  // The header describes every frame appended and the file is flushed to the disk.
  bool finish(std::string* error);
  uint64_t frames() const { return data_bytes_ / 4; }
  bool write_failed() const { return write_failed_; }
  // Why the last append the disk refused was refused.
  const std::string& last_write_error() const { return last_write_error_; }

  // The finished take moved to `target`; afterwards there is no take.
  storage::MoveResult save_as(const std::filesystem::path& target, storage::MoveMode mode,
                              std::string* error);
  void discard();
  bool exists() const;

  // What an earlier run left under FILE_NAME (a crash or kill during a take or before its save).
  struct LeftOver {
    enum class Kind { None, Take, SetAside };
    Kind kind = Kind::None;
    // Take: the whole frames it holds, its header made to describe them; at most a WAV's worth.
    uint64_t frames = 0;
    bool header_mended = false;      // its header was blank and has been written anew
    uint64_t frames_past_limit = 0;  // frames beyond what a WAV holds, dropped when it is kept
    // SetAside: what it was, and the name it has been given.
    std::string reason;
    std::string kept_as;
  };
  // A take of ours is made whole and offered (its header mended when blank: the app writes one
  // format only); anything else is renamed to FILE_NAME + SET_ASIDE_SUFFIX; a file with no whole
  // frame is removed. Kind None with a reason in error when the file could not be dealt with.
  LeftOver adopt_left_over(std::string* error);

  // For tests: a lower limit than a WAV file's own.
  void set_max_data_bytes(uint64_t bytes) { max_data_bytes_ = bytes / 4 * 4; }

 private:
  bool write_header(std::string* error);
  // Renames what stands at FILE_NAME aside; the name it got, or nullopt.
  std::optional<std::string> set_aside() const;

  std::filesystem::path path_;
  storage::GrowingFile file_;
  uint64_t data_bytes_ = 0;
  uint64_t max_data_bytes_ = MAX_DATA_BYTES;
  bool write_failed_ = false;
  std::string last_write_error_;
  // The bytes of the frames being appended, kept for the next pass: a take appends every frame.
  std::vector<uint8_t> scratch_;
};

}  // namespace tavrin::app
