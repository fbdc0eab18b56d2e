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
  // The type is checked before the open, so a device is never opened (opening some has effects)
  // and a FIFO is never waited on; the check after the open catches a swap in between.
  struct stat before {};
  if (::stat(file.c_str(), &before) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(before.st_mode)) return fail(not_a_regular_file(before.st_mode));
  Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return fail(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail(not_a_regular_file(st.st_mode));
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  if (whole && size > max_bytes) return fail("is larger than " + size_text(max_bytes));

  data.resize(static_cast<size_t>(std::min(size, max_bytes)));
  size_t got = 0;
  while (true) {
    if (got == data.size()) {
      if (!whole || got >= max_bytes) break;
      data.resize(std::min<uint64_t>(data.size() + 65536, max_bytes + 1));  // it grew
    }
    const ssize_t n = ::read(fd.get(), data.data() + got, data.size() - got);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return fail(std::strerror(errno));
    if (n == 0) break;
    got += static_cast<size_t>(n);
    if (whole && got > max_bytes) return fail("is larger than " + size_text(max_bytes));
  }
  data.resize(got);
  return true;
}

std::optional<std::string> read_bounded(const std::filesystem::path& file, uint64_t max_bytes,
                                        bool whole, std::string* error) {
  std::string data;
  if (!read_bounded(file, max_bytes, whole, data, error)) return std::nullopt;
  return data;
}

}  // namespace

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
