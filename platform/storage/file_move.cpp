/*
 * Puts a finished file at its target path in one step. move_file_into_place first has place rename
 * or link the file itself; when the file system cannot do that, copy_beside makes a flushed copy
 * in the target's directory and place runs again on the copy, so the same replace rule decides
 * both times. On the copying path the source is removed only once the copy stands at the target.
 */
#include "platform/storage/file_move.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/storage/atomic_file.h"
#include "platform/storage/file_io.h"

namespace tavrin::storage {

namespace fs = std::filesystem;

namespace {

MoveResult failed(std::string* error, const std::string& what, int err, bool exists = false) {
  if (error) *error = what + ": " + std::strerror(err);
  return {false, exists};
}

// Puts `temp` (in the target's directory) at `to`: rename, or link for NoReplace.
MoveResult place(const fs::path& temp, const fs::path& to, MoveMode mode, std::string* error) {
  if (mode == MoveMode::Replace) {
    if (::rename(temp.c_str(), to.c_str()) != 0) return failed(error, "rename", errno);
    return {true, false};
  }
  // link refuses an existing name in the same kernel step that creates the new one, so a target
  // that appears at the last moment is not overwritten. Until the unlink, both names lead to the
  // same file.
  if (::link(temp.c_str(), to.c_str()) == 0) {
    ::unlink(temp.c_str());
    return {true, false};
  }
  const int e = errno;
  if (e == EEXIST) return failed(error, "move", e, true);
  // File systems without hard links: the kernel's no-replace rename.
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return {true, false};
  const int e2 = errno;
  return failed(error, "move", e2, e2 == EEXIST);
}

// A copy of `from` into a new temporary file beside `to`, flushed; empty path on failure.
fs::path copy_beside(const fs::path& from, const fs::path& to, std::string* error) {
  // mkostemp overwrites the six X characters in this string, so from then on it holds the real
  // path.
  std::string temp = temporary_pattern(to);
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    failed(error, "open " + from.string(), errno);
    return {};
  }
  if (atomic_write_fault(AtomicWriteStep::Create)) {
    ::close(in);
    failed(error, "create", ENOSPC);
    return {};
  }
  const int out = ::mkostemp(temp.data(), O_CLOEXEC);
  if (out < 0) {
    failed(error, "create", errno);
    ::close(in);
    return {};
  }
  // err is passed by value, so the closes and the unlink cannot change the error being reported.
  auto give_up = [&](const char* what, int err) {
    ::close(in);
    ::close(out);
    ::unlink(temp.c_str());
    failed(error, what, err);
    return fs::path{};
  };
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return give_up("read", errno);
    if (n == 0) break;
    if (atomic_write_fault(AtomicWriteStep::Write)) return give_up("write", ENOSPC);
    if (const int e = write_all(out, buffer.data(), size_t(n))) return give_up("write", e);
  }
  if (atomic_write_fault(AtomicWriteStep::Sync)) return give_up("sync", EIO);
  // Flushed before place gives it the target's name, so a crash cannot leave that name on data
  // that never reached the disk.
  if (::fsync(out) != 0) return give_up("sync", errno);
  ::close(in);
  // A delayed write error can surface here. give_up no longer fits, as both descriptors have been
  // closed.
  if (::close(out) != 0) {
    ::unlink(temp.c_str());
    failed(error, "close", errno);
    return {};
  }
  return temp;
}

}  // namespace

MoveResult move_file_into_place(const fs::path& from, const fs::path& to, MoveMode mode,
                                std::string* error) {
  if (atomic_write_fault(AtomicWriteStep::Rename)) return failed(error, "rename", EIO);
  if (mode == MoveMode::NoReplace) {
    std::error_code ec;
    // Only an early answer, which saves a pointless copy; the link or no-replace rename in place
    // has the final say.
    if (fs::exists(to, ec)) return failed(error, "move", EEXIST, true);
  }
  MoveResult moved = place(from, to, mode, error);
  if (moved.ok || moved.exists) {
    if (moved.ok) sync_directory(directory_of(to));
    return moved;
  }
  if (errno != EXDEV && !(mode == MoveMode::NoReplace && (errno == EPERM || errno == ENOTSUP ||
                                                          errno == EINVAL || errno == ENOSYS)))
    return moved;
  // Across file systems (or with neither links nor no-replace renames): copy, then place.
  const fs::path temp = copy_beside(from, to, error);
  if (temp.empty()) return {false, false};
  moved = place(temp, to, mode, error);
  // The target may have appeared during the copy, so exists can be set here too. Only the copy is
  // deleted; the source stays.
  if (!moved.ok) {
    ::unlink(temp.c_str());
    return moved;
  }
  ::unlink(from.c_str());
  sync_directory(directory_of(to));
  sync_directory(directory_of(from));
  return moved;
}

}  // namespace tavrin::storage
