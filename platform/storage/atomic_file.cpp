#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace tavrin::storage {

namespace fs = std::filesystem;

namespace {

std::mutex fault_mutex;
std::function<bool(AtomicWriteStep)> fault_hook;

bool injected_fault(AtomicWriteStep step) {
  std::lock_guard lock(fault_mutex);
  return fault_hook && fault_hook(step);
}

bool write_all(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void sync_directory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Some file systems refuse fsync on a directory; the rename has happened either way.
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void set_atomic_write_fault(std::function<bool(AtomicWriteStep)> hook) {
  std::lock_guard lock(fault_mutex);
  fault_hook = std::move(hook);
}

bool atomic_write_fault(AtomicWriteStep step) {
  return injected_fault(step);
}

namespace {

// ".NAME.tmp-" followed by mkstemp's six characters.
std::string temporary_prefix(const fs::path& target) {
  std::string prefix = target.filename().string();
  prefix.insert(0, 1, '.');
  prefix.append(".tmp-");
  return prefix;
}

}  // namespace

void remove_leftover_temporaries(const fs::path& target) {
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string prefix = temporary_prefix(target);
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      std::error_code rm;
      fs::remove(it->path(), rm);
    }
  }
}

bool write_file_atomic(const fs::path& target, std::string_view bytes, std::string* error) {
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temp = (dir / (temporary_prefix(target) + "XXXXXX")).string();

  const auto fail = [&](const char* step, int fd, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    if (error) *error = std::string(step) + ": " + std::strerror(err);
    return false;
  };

  if (injected_fault(AtomicWriteStep::Create)) {
    if (error) *error = "create: injected fault";
    return false;
  }
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) {
    const int e = errno;
    if (error) *error = std::string("create: ") + std::strerror(e);
    return false;
  }
  if (injected_fault(AtomicWriteStep::Write)) return fail("write", fd, ENOSPC);
  if (!write_all(fd, bytes)) return fail("write", fd, errno ? errno : EIO);
  if (injected_fault(AtomicWriteStep::Sync)) return fail("sync", fd, EIO);
  if (::fsync(fd) != 0) return fail("sync", fd, errno);
  if (::close(fd) != 0) return fail("close", -1, errno);
  if (injected_fault(AtomicWriteStep::Rename)) return fail("rename", -1, EIO);
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail("rename", -1, errno);
  sync_directory(dir);
  return true;
}

}  // namespace tavrin::storage
