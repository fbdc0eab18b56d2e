/*
 * Keeps one descriptor for a regular file and writes, reads, cuts and flushes through it. create
 * and open_existing both go through open_file, which sets fd_ only after its checks have passed,
 * so reads and writes can refuse simply by looking for a negative fd_. Failures come back as false
 * or -1, with a text in error where the caller passes one.
 */
#include "platform/storage/growing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/storage/atomic_file.h"
#include "platform/storage/file_io.h"

namespace tavrin::storage {

namespace {

// Returns false so that a caller can report and leave in one statement; a null error just drops
// the text.
bool fail(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
  return false;
}

}  // namespace

GrowingFile::~GrowingFile() {
  close();
}

bool GrowingFile::open_file(const std::filesystem::path& path, int flags, const char* step,
                            std::string* error) {
  close();
  // What stands there is looked at first, so a device is never opened (opening some has effects)
  // and a FIFO never waited on; no-follow and the check after the open catch a swap in between.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (error)
      *error = std::string(step) + " " + path.string() + ": " + not_a_regular_file(st.st_mode);
    return false;
  }
  // O_NONBLOCK keeps a FIFO put there after the lstat from blocking the open. The mode 0644 counts
  // only together with O_CREAT, and the umask is taken off it.
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return fail(error, std::string(step) + " " + path.string(), errno);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (error) *error = std::string(step) + " " + path.string() + ": is not a regular file";
    return false;
  }
  fd_ = fd;
  path_ = path;
  return true;
}

bool GrowingFile::create(const std::filesystem::path& path, std::string* error) {
  // Closed before the fault hook is asked, so a simulated failure leaves the object closed just as
  // a real one does.
  close();
  if (atomic_write_fault(AtomicWriteStep::Create)) return fail(error, "create", ENOSPC);
  // A take is the user's own recording, shared like any file they make.
  return open_file(path, O_WRONLY | O_CREAT | O_TRUNC, "create", error);
}

bool GrowingFile::open_existing(const std::filesystem::path& path, std::string* error) {
  return open_file(path, O_RDWR, "open", error);
}

int64_t GrowingFile::read_at(uint64_t offset, std::span<uint8_t> out) const {
  if (fd_ < 0) return -1;
  size_t got = 0;
  // pread may return less than asked, so the loop goes on until the span is full or the file ends:
  // 100 bytes asked at offset 50 of a 120-byte file give 70, then 0, and the result is 70.
  while (got < out.size()) {
    const ssize_t n = ::pread(fd_, out.data() + got, out.size() - got, off_t(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += size_t(n);
  }
  return int64_t(got);
}

int64_t GrowingFile::size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return int64_t(st.st_size);
}

bool GrowingFile::truncate(uint64_t bytes, std::string* error) {
  if (fd_ < 0) return fail(error, "truncate", EBADF);
  if (atomic_write_fault(AtomicWriteStep::Write)) return fail(error, "truncate", EIO);
  if (::ftruncate(fd_, off_t(bytes)) != 0) return fail(error, "truncate " + path_.string(), errno);
  return true;
}

bool GrowingFile::write_at(uint64_t offset, std::span<const uint8_t> bytes, std::string* error) {
  if (fd_ < 0) return fail(error, "write", EBADF);
  if (atomic_write_fault(AtomicWriteStep::Write)) return fail(error, "write", ENOSPC);
  // write_all gives 0 or an error number, which is passed on instead of reading errno here.
  if (const int e = write_all(fd_, bytes.data(), bytes.size(), int64_t(offset)))
    return fail(error, "write " + path_.string(), e);
  return true;
}

bool GrowingFile::sync(std::string* error) {
  if (fd_ < 0) return fail(error, "sync", EBADF);
  if (atomic_write_fault(AtomicWriteStep::Sync)) return fail(error, "sync", EIO);
  if (::fsync(fd_) != 0) return fail(error, "sync " + path_.string(), errno);
  return true;
}

void GrowingFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace tavrin::storage
