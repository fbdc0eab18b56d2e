#include "platform/storage/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tavrin::storage {

FolderLock::~FolderLock() {
  release();
}

void FolderLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor lets go of the lock
  fd_ = -1;
}

FolderLock::Outcome FolderLock::take(const std::filesystem::path& folder, std::string* error) {
  release();
  const auto fail = [&](Outcome outcome, std::string why) {
    if (error) *error = std::move(why);
    return outcome;
  };
  const std::filesystem::path file = folder / FILE_NAME;
  // No link is followed and nothing is waited on: a FIFO or a link put in its place is refused.
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | flags, 0644);
  if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM || errno == ENOSPC)) {
    // A folder nobody can write to needs no guard; an existing lock file is still honoured.
    fd = ::open(file.c_str(), O_RDONLY | flags);
    if (fd < 0 && errno == ENOENT) return fail(Outcome::Unguarded, "the folder is read-only");
  }
  if (fd < 0) {
    const int e = errno;
    if (e == ELOOP) return fail(Outcome::Failed, file.string() + " is a link, not a file");
    return fail(Outcome::Failed, file.string() + ": " + std::strerror(e));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(Outcome::Failed, file.string() + " is not a file");
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return fail(Outcome::Taken, "held by another run");
    // Some network and user-space file systems take no locks: the run goes on unguarded.
    return fail(Outcome::Unguarded, file.string() + ": " + std::strerror(e));
  }
  fd_ = fd;
  return Outcome::Held;
}

}  // namespace tavrin::storage
