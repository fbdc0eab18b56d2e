/*
 * Writes new content to a temporary file beside the target and renames it over the target once the
 * bytes are flushed. AtomicFile carries the descriptor and the temporary name from open() through
 * the writes to commit(), and a step that fails ends in abort(), which lets go of both.
 * may_replace() judges what stands at the target twice: before the temporary file is created and
 * just before the rename. Leftovers of earlier runs are found by the shape of their names alone,
 * and one process-wide hook can make a chosen step fail.
 */
#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/storage/file_io.h"

namespace tavrin::storage {

namespace fs = std::filesystem;

namespace {

std::mutex fault_mutex;
// Guarded by fault_mutex, which stays held while the hook runs: a hook that itself calls
// atomic_write_fault() or set_atomic_write_fault() would wait on itself.
std::function<bool(AtomicWriteStep)> fault_hook;

bool injected_fault(AtomicWriteStep step) {
  std::lock_guard lock(fault_mutex);
  return fault_hook && fault_hook(step);
}

}  // namespace

bool atomic_write_fault(AtomicWriteStep step) {
  return injected_fault(step);
}

void set_atomic_write_fault(std::function<bool(AtomicWriteStep)> hook) {
  std::lock_guard lock(fault_mutex);
  fault_hook = std::move(hook);
}

void remove_leftover_temporaries(const fs::path& target) {
  const std::string prefix = temporary_prefix(target);
  std::error_code ec;
  for (fs::directory_iterator it(directory_of(target), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // mkostemp fills in exactly six characters, so a longer name that merely begins with the
    // prefix is left alone.
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      std::error_code rm;
      fs::remove(it->path(), rm);
    }
  }
}

void remove_leftover_temporaries_ending(const fs::path& dir, std::string_view ending) {
  // ".NAME.tmp-XXXXXX", NAME ending in `ending`.
  constexpr std::string_view TMP = ".tmp-";
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The least length keeps both subtractions below from wrapping. For ".take.wav.tmp-a1B2c3" (20
    // characters) and the ending ".wav", the minimum is 16, tmp_at is 9 and the ending is compared
    // at 5.
    if (name.size() < 1 + ending.size() + TMP.size() + 6 || name[0] != '.') continue;
    const size_t tmp_at = name.size() - 6 - TMP.size();
    if (name.compare(tmp_at, TMP.size(), TMP) != 0) continue;
    if (name.compare(tmp_at - ending.size(), ending.size(), ending) != 0) continue;
    std::error_code st;
    // The link itself is examined, not what it points to, so links and folders with a matching
    // name stay.
    if (!fs::is_regular_file(fs::symlink_status(it->path(), st))) continue;
    std::error_code rm;
    fs::remove(it->path(), rm);
  }
}

AtomicFile::~AtomicFile() {
  abort();
}

bool AtomicFile::fail(const char* step, int err, std::string* error) {
  // err was passed by value, so the close and unlink in here cannot change the errno being
  // reported.
  abort();
  if (error) *error = std::string(std::strerror(err)) + " (while " + step + ")";
  return false;
}

void AtomicFile::abort() {
  // Descriptor and name are let go separately, since commit() closes the file while the name still
  // exists. Calling this again does nothing.
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
  fd_ = -1;
  temp_.clear();
}

bool may_replace(const fs::path& target, ExistingTarget existing, std::string* error) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) return true;  // nothing there (or nothing to see)
  // A folder is left to the rename, which refuses it.
  if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return true;
  if (S_ISLNK(st.st_mode)) {
    if (existing == ExistingTarget::FileOrLink) return true;
    if (error) *error = "is a symbolic link (writing would replace the link with a file)";
    return false;
  }
  if (error) *error = not_a_regular_file(st.st_mode);
  return false;
}

bool AtomicFile::open(const fs::path& target, std::string* error, FileAccess access,
                      ExistingTarget existing) {
  abort();
  target_ = target;
  existing_ = existing;
  if (!may_replace(target, existing, error)) return false;
  std::string temp = temporary_pattern(target);
  if (injected_fault(AtomicWriteStep::Create)) return fail("creating the file", EROFS, error);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) return fail("creating the file", errno, error);
  fd_ = fd;
  // Kept only once the file exists; until then abort() has no name to unlink.
  temp_ = std::move(temp);
  if (access == FileAccess::Shared && ::fchmod(fd_, 0644) != 0)
    return fail("creating the file", errno, error);
  return true;
}

bool AtomicFile::write(std::string_view bytes, std::string* error) {
  // Also reached after an earlier failure, which closed the file: later writes and commit() then
  // report EBADF, not the first cause.
  if (fd_ < 0) return fail("writing", EBADF, error);
  if (injected_fault(AtomicWriteStep::Write)) return fail("writing", ENOSPC, error);
  if (const int e = write_all(fd_, bytes.data(), bytes.size())) return fail("writing", e, error);
  return true;
}

bool AtomicFile::write_at(uint64_t offset, std::string_view bytes, std::string* error) {
  if (fd_ < 0) return fail("writing", EBADF, error);
  if (injected_fault(AtomicWriteStep::Write)) return fail("writing", ENOSPC, error);
  if (const int e = write_all(fd_, bytes.data(), bytes.size(), static_cast<int64_t>(offset)))
    return fail("writing", e, error);
  return true;
}

bool AtomicFile::commit(std::string* error) {
  if (fd_ < 0) return fail("writing", EBADF, error);
  if (injected_fault(AtomicWriteStep::Sync)) return fail("flushing to the disk", EIO, error);
  // Must come before the rename, or a crash could leave the target's name on content that never
  // reached the disk.
  if (::fsync(fd_) != 0) return fail("flushing to the disk", errno, error);
  const int fd = fd_;
  // Given up before close(), so that a failing close is not followed by a second one in abort().
  fd_ = -1;
  // A full disk can show only here, on file systems that write back late.
  if (::close(fd) != 0) return fail("flushing to the disk", errno, error);
  if (injected_fault(AtomicWriteStep::Rename)) return fail("putting the file in place", EIO, error);
  // Asked again: something may have been put at the target while the file was written.
  if (!may_replace(target_, existing_, error)) {
    // abort() and not fail(), which would overwrite the reason may_replace() has just given.
    abort();
    return false;
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0)
    return fail("putting the file in place", errno, error);
  // The rename used up this name; the destructor must not unlink it.
  temp_.clear();
  sync_directory(directory_of(target_));
  return true;
}

bool write_file_atomic(const fs::path& target, std::string_view bytes, std::string* error,
                       FileAccess access, ExistingTarget existing) {
  AtomicFile file;
  return file.open(target, error, access, existing) && file.write(bytes, error) &&
         file.commit(error);
}

}  // namespace tavrin::storage
