#include "platform/storage/growing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/storage/atomic_file.h"
#include "platform/storage/file_io.h"

namespace tavrin::storage {

namespace {

bool fail(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
  return false;
}

}  // namespace

GrowingFile::~GrowingFile() {
  close();
}

bool GrowingFile::create(const std::filesystem::path& path, std::string* error) {
  close();
  if (atomic_write_fault(AtomicWriteStep::Create)) return fail(error, "create", ENOSPC);
  // A take is the user's own recording, shared like any file they make.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) return fail(error, "create " + path.string(), errno);
  path_ = path;
  return true;
}

bool GrowingFile::open_existing(const std::filesystem::path& path, std::string* error) {
  close();
  fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd_ < 0) return fail(error, "open " + path.string(), errno);
  path_ = path;
  return true;
}

bool GrowingFile::write_at(uint64_t offset, std::span<const uint8_t> bytes, std::string* error) {
  if (fd_ < 0) return fail(error, "write", EBADF);
  if (atomic_write_fault(AtomicWriteStep::Write)) return fail(error, "write", ENOSPC);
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
