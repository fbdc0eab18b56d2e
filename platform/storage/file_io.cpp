/*
 * Small POSIX helpers for writing and naming files: a write loop, a directory flush, wording for
 * file types, and temporary names built beside a target so that a later rename stays within one
 * directory.
 */
#include "platform/storage/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tavrin::storage {

namespace fs = std::filesystem;

int write_all(int fd, const void* data, size_t size, int64_t offset) {
  const auto* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    // A short write resumes where it stopped: with size 10 at offset 100, 4 bytes written leave 6
    // for offset 104.
    const ssize_t n = offset < 0
                          ? ::write(fd, bytes + done, size - done)
                          : ::pwrite(fd, bytes + done, size - done, off_t(offset + int64_t(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // Without this, a write that makes no progress would loop forever.
    if (n == 0) return ENOSPC;
    done += size_t(n);
  }
  return 0;
}

void sync_directory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

const char* not_a_regular_file(unsigned mode) {
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a FIFO, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  if (S_ISLNK(mode)) return "is a symbolic link, not a file";
  return "is not a regular file";
}

fs::path directory_of(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

std::string temporary_prefix(const fs::path& target) {
  return "." + target.filename().string() + ".tmp-";
}

std::string temporary_pattern(const fs::path& target) {
  // For "takes/a.json" this gives "takes/.a.json.tmp-XXXXXX".
  return (directory_of(target) / (temporary_prefix(target) + "XXXXXX")).string();
}

}  // namespace tavrin::storage
