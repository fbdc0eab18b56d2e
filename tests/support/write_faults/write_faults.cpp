// Loaded with LD_PRELOAD into the program under test, this makes the files it creates with
// mkostemp (every file the app writes starts so) fail as a failing disk would:
//   TAVRIN_WRITE_FAULT=full      writes to them stop with ENOSPC after TAVRIN_WRITE_FAULT_BYTES
//                                bytes (default 16384), as on a full disk;
//   TAVRIN_WRITE_FAULT=readonly  creating them fails with EROFS, as in a read-only folder.
// Root ignores permissions, so a read-only folder cannot be made with chmod in a test.

#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

namespace {

constexpr int MAX_FD = 4096;
std::atomic<bool> tracked[MAX_FD];
std::atomic<long long> budget{-1};

const char* mode() {
  const char* m = getenv("TAVRIN_WRITE_FAULT");
  return m ? m : "";
}

long long remaining() {
  long long b = budget.load();
  if (b < 0) {
    const char* n = getenv("TAVRIN_WRITE_FAULT_BYTES");
    b = n ? atoll(n) : 16384;
    budget.store(b);
  }
  return b;
}

bool is_tracked(int fd) {
  return fd >= 0 && fd < MAX_FD && tracked[fd].load();
}

// How much of a write of n bytes goes through; -1 (errno ENOSPC) when none does.
ssize_t allowed(size_t n) {
  const long long left = remaining();
  if (left <= 0) {
    errno = ENOSPC;
    return -1;
  }
  const size_t take = n < static_cast<size_t>(left) ? n : static_cast<size_t>(left);
  budget.fetch_sub(static_cast<long long>(take));
  return static_cast<ssize_t>(take);
}

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int mkostemp(char* templ, int flags) {
  static auto real = next<int (*)(char*, int)>("mkostemp");
  if (strcmp(mode(), "readonly") == 0) {
    errno = EROFS;
    return -1;
  }
  const int fd = real(templ, flags);
  if (fd >= 0 && fd < MAX_FD && strcmp(mode(), "full") == 0) tracked[fd].store(true);
  return fd;
}

ssize_t write(int fd, const void* buf, size_t n) {
  static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
  if (!is_tracked(fd)) return real(fd, buf, n);
  const ssize_t take = allowed(n);
  return take < 0 ? take : real(fd, buf, static_cast<size_t>(take));
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset) {
  static auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  if (!is_tracked(fd)) return real(fd, buf, n, offset);
  const ssize_t take = allowed(n);
  return take < 0 ? take : real(fd, buf, static_cast<size_t>(take), offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t offset) {
  return pwrite(fd, buf, n, offset);
}

int close(int fd) {
  static auto real = next<int (*)(int)>("close");
  if (fd >= 0 && fd < MAX_FD) tracked[fd].store(false);
  return real(fd);
}

}  // extern "C"
