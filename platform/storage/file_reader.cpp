#include "platform/storage/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/storage/file_io.h"

namespace tavrin::storage {

namespace {

std::string size_text(uint64_t bytes) {
  if (bytes >= MiB && bytes % MiB == 0) return std::to_string(bytes / MiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The whole file (refused past max_bytes, also when it grows while being read), or its first
// max_bytes, into `data`.
bool read_bounded(const std::filesystem::path& file, uint64_t max_bytes, bool whole,
                  std::string& data, std::string* error) {
  const auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  std::string why;
  Fd fd(open_for_reading(file, &why));
  if (fd.get() < 0) return fail(why);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail(std::strerror(errno));
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  if (whole && size > max_bytes) return fail("is larger than " + size_text(max_bytes));

  const auto read_into = [&](char* at, size_t n) -> ssize_t {
    for (;;) {
      const ssize_t got = ::read(fd.get(), at, n);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      return got;
    }
  };
  data.resize(static_cast<size_t>(std::min(size, max_bytes)));
  size_t got = 0;
  while (got < data.size()) {
    const ssize_t n = read_into(data.data() + got, data.size() - got);
    if (n < 0) return fail(std::strerror(errno));
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  data.resize(got);
  // A file that grew while it was read: what came after is taken in pieces, never by growing the
  // whole buffer at once (a long file would be copied over and over).
  while (whole && got == data.size()) {
    char more[65536];
    const ssize_t n = read_into(more, sizeof more);
    if (n < 0) return fail(std::strerror(errno));
    if (n == 0) break;
    if (got + size_t(n) > max_bytes) return fail("is larger than " + size_text(max_bytes));
    data.append(more, size_t(n));
    got += size_t(n);
  }
  return true;
}

std::optional<std::string> read_bounded(const std::filesystem::path& file, uint64_t max_bytes,
                                        bool whole, std::string* error) {
  std::string data;
  if (!read_bounded(file, max_bytes, whole, data, error)) return std::nullopt;
  return data;
}

}  // namespace

int open_for_reading(const std::filesystem::path& file, std::string* error) {
  const auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return -1;
  };
  // The type is checked before the open, so a device is never opened (opening some has effects)
  // and a FIFO is never waited on; the check after the open catches a swap in between.
  struct stat before {};
  if (::stat(file.c_str(), &before) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(before.st_mode)) return fail(not_a_regular_file(before.st_mode));
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const std::string why = S_ISREG(st.st_mode) ? std::strerror(errno) : not_a_regular_file(st.st_mode);
    ::close(fd);
    return fail(why);
  }
  return fd;
}

std::optional<std::string> read_whole_file(const std::filesystem::path& file, size_t max_bytes,
                                           std::string* error) {
  return read_bounded(file, max_bytes, true, error);
}

bool read_whole_file_into(const std::filesystem::path& file, uint64_t max_bytes, std::string& into,
                          std::string* error) {
  return read_bounded(file, max_bytes, true, into, error);
}

std::optional<std::string> read_file_start(const std::filesystem::path& file, size_t bytes,
                                           std::string* error) {
  return read_bounded(file, bytes, false, error);
}

}  // namespace tavrin::storage
