#pragma once

// A file written as it grows (a take streamed to the disk while it is recorded): bytes go to
// given offsets, so a write the disk refused is simply tried again at the same place. Every step
// asks the storage layer's fault hook (atomic_file.h), so tests can fill the disk.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace tavrin::storage {

// Main thread (any one thread that may do I/O).
class GrowingFile {
 public:
  GrowingFile() = default;
  ~GrowingFile();
  GrowingFile(const GrowingFile&) = delete;
  GrowingFile& operator=(const GrowingFile&) = delete;

  // Creates the file empty (an old file of that name is emptied), readable by others (0644) like
  // any file the user makes. Only a regular file is written: a symbolic link is never followed
  // and a FIFO or a device is refused without being opened or waited on.
  bool create(const std::filesystem::path& path, std::string* error);
  // Opens an existing regular file to read and change it in place, under the same rules.
  bool open_existing(const std::filesystem::path& path, std::string* error);
  bool is_open() const { return fd_ >= 0; }

  // All of `bytes` at `offset`, or false (what was written there may be partial).
  bool write_at(uint64_t offset, std::span<const uint8_t> bytes, std::string* error);
  // Up to out.size() bytes from `offset`: how many there were, or -1 when the read failed.
  int64_t read_at(uint64_t offset, std::span<uint8_t> out) const;
  // The file's size now, or -1.
  int64_t size() const;
  // Cuts the file to `bytes` (what lies past is dropped).
  bool truncate(uint64_t bytes, std::string* error);
  // Flushes the content to the disk.
  bool sync(std::string* error);
  void close();

 private:
  bool open_file(const std::filesystem::path& path, int flags, const char* step,
                 std::string* error);

  int fd_ = -1;
  std::filesystem::path path_;
};

}  // namespace tavrin::storage
