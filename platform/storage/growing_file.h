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

  // Creates the file empty (an old one of that name is replaced), readable by others (0644)
  // like any file the user makes.
  bool create(const std::filesystem::path& path, std::string* error);
  // Opens an existing file to change it in place.
  bool open_existing(const std::filesystem::path& path, std::string* error);
  bool is_open() const { return fd_ >= 0; }

  // All of `bytes` at `offset`, or false (what was written there may be partial).
  bool write_at(uint64_t offset, std::span<const uint8_t> bytes, std::string* error);
  // Flushes the content to the disk.
  bool sync(std::string* error);
  void close();

 private:
  int fd_ = -1;
  std::filesystem::path path_;
};

}  // namespace tavrin::storage
