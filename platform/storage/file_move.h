#pragma once

// Moving a finished file into place in one step: the target holds its old content or the whole
// new file, never a part. A rename where the file system allows it, else a copy into a temporary
// file beside the target that is flushed and then renamed (or linked) into place.

#include <filesystem>
#include <string>

namespace tavrin::storage {

enum class MoveMode {
  Replace,    // an existing target is replaced
  NoReplace,  // an existing target stays; the move fails with `exists` set
};

struct MoveResult {
  bool ok = false;
  bool exists = false;  // NoReplace met a target that exists
};

// `from` is gone after a successful move and untouched after a failed one. Asks the storage
// layer's fault hook (atomic_file.h) for its rename and any copy's steps.
MoveResult move_file_into_place(const std::filesystem::path& from, const std::filesystem::path& to,
                                MoveMode mode, std::string* error = nullptr);

}  // namespace tavrin::storage
