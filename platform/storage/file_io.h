#pragma once

// The small POSIX steps every writer of the storage layer shares.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tavrin::storage {

// All `size` bytes to fd, at `offset` or (offset < 0) at the file's position: 0 when every byte
// went out, else the errno (ENOSPC for a write that made no progress).
int write_all(int fd, const void* data, size_t size, int64_t offset = -1);

// Flushes a directory, so a rename in it survives a crash. Some file systems refuse fsync on a
// directory; the rename has happened either way.
void sync_directory(const std::filesystem::path& dir);

// What a path is when it is not a regular file, said for people ("is a FIFO, not a file").
const char* not_a_regular_file(unsigned mode);

// The directory holding `target` ("." for a bare name).
std::filesystem::path directory_of(const std::filesystem::path& target);

// The temporary files beside `target` are named ".NAME.tmp-" and mkstemp's six characters.
std::string temporary_prefix(const std::filesystem::path& target);
// The mkstemp pattern of a temporary file beside `target`.
std::string temporary_pattern(const std::filesystem::path& target);

}  // namespace tavrin::storage
