#pragma once

// The one way the app reads a file: the open never blocks (a FIFO or a device in place of a file
// is refused, never waited on or opened), only regular files are read, and each kind of file
// has a size beyond which it is damage or a mistake rather than something to load.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tavrin::storage {

constexpr size_t MiB = size_t{1} << 20;
// A document holds a few kilobytes; a user's largest is far below this.
constexpr size_t DOCUMENT_MAX_BYTES = 4 * MiB;
constexpr size_t REPLAY_MAX_BYTES = 8 * MiB;
constexpr size_t PRESET_FILE_MAX_BYTES = 4 * MiB;
// A WAV input: two gigabytes of samples (over three hours of stereo) and room for its header.
constexpr uint64_t WAV_MAX_FILE_BYTES = (uint64_t{2} << 30) + MiB;

// The whole content of a regular file of at most max_bytes; nullopt with a reason for people
// ("is a directory", "is a FIFO, not a file", "is larger than 4 MiB", the system's reason).
std::optional<std::string> read_whole_file(const std::filesystem::path& file, size_t max_bytes,
                                           std::string* error = nullptr);

// The same into `into`, whose memory is reused: reading many files one after another costs no
// fresh memory each. `into` is left with an undefined content when false.
bool read_whole_file_into(const std::filesystem::path& file, uint64_t max_bytes, std::string& into,
                          std::string* error = nullptr);

// At most the first `bytes` bytes of a regular file, under the same rules.
std::optional<std::string> read_file_start(const std::filesystem::path& file, size_t bytes,
                                           std::string* error = nullptr);

// A regular file opened for reading under the same rules, for a reader that takes it in parts (a
// long take played from the disk): its descriptor (the caller closes it), or -1 with the reason.
int open_for_reading(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace tavrin::storage
