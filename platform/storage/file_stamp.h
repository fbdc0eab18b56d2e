#pragma once

// What tells one version of a file from another without reading it: which file it is on its
// file system, its size and the times it last changed. A file written anew (a save renames a
// fresh file into place) or changed in place gets another stamp.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tavrin::storage {

struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modified_s = 0, modified_ns = 0;
  int64_t changed_s = 0, changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `file` as it is now (a link is followed); nullopt when there is none.
std::optional<FileStamp> file_stamp(const std::filesystem::path& file);

}  // namespace tavrin::storage
