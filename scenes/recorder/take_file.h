#pragma once

// The take being recorded, on the disk from its first frames: a WAV file under a name the
// recordings list never shows, written from the main thread as the capture hands its frames
// over. Saving moves it into place in one step; a take a crash or kill left behind is found at
// the next start and can still be kept.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/storage/file_move.h"
#include "platform/storage/growing_file.h"

namespace tavrin::app {

// Main thread.
class TakeFile {
 public:
  static constexpr const char* FILE_NAME = "recording_in_progress.take";
  static constexpr uint64_t HEADER_BYTES = 44;

  explicit TakeFile(std::filesystem::path dir);
  const std::filesystem::path& path() const { return path_; }

  // A new, empty take (an earlier one of the same file is dropped).
  bool begin(std::string* error);
  // Interleaved 16-bit stereo frames, after those already there; false when the disk refused
  // them (nothing counts as written; the same frames are offered again).
  bool append(std::span<const int16_t> frames);
  // The header describes every frame appended and the file is flushed to the disk.
  bool finish(std::string* error);
  uint64_t frames() const { return data_bytes_ / 4; }
  bool write_failed() const { return write_failed_; }

  // The finished take moved to `target`; afterwards there is no take.
  storage::MoveResult save_as(const std::filesystem::path& target, storage::MoveMode mode,
                              std::string* error);
  void discard();
  bool exists() const;

  // A take an earlier run left (a crash or kill during a take or before its save): its header
  // is made to describe the frames the file holds. The frame count, or nullopt when there is
  // none worth keeping (an empty or foreign file is removed).
  std::optional<uint64_t> adopt_left_over(std::string* error);

 private:
  bool write_header(std::string* error);

  std::filesystem::path path_;
  storage::GrowingFile file_;
  uint64_t data_bytes_ = 0;
  bool write_failed_ = false;
  // The bytes of the frames being appended, kept for the next pass: a take appends every frame.
  std::vector<uint8_t> scratch_;
};

}  // namespace tavrin::app
