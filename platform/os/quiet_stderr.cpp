/*
 * Points the stderr descriptor at /dev/null and restores the saved copy on destruction; saved_
 * below 0 means there is nothing to restore.
 */
#include "platform/os/quiet_stderr.h"

#include <cstdio>

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#define TAVRIN_HAVE_FDS 1
#endif

namespace tavrin::os {

QuietStderr::QuietStderr(bool quiet) {
#ifdef TAVRIN_HAVE_FDS
  if (!quiet) return;
  std::fflush(stderr);
  int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_ >= 0) ::dup2(null, STDERR_FILENO);
  ::close(null);
#else
  (void)quiet;
#endif
}

QuietStderr::~QuietStderr() {
#ifdef TAVRIN_HAVE_FDS
  if (saved_ < 0) return;
  // Flushed before restoring, so text buffered meanwhile stays hidden.
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
#endif
}

}  // namespace tavrin::os
