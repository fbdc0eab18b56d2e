#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

// The page's file system belongs to this one program, and every file operation of the app runs
// on its main thread: a target found free is still free when the rename follows.
extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                         unsigned int flags) {
  if (flags & ~unsigned(RENAME_NOREPLACE)) {
    errno = EINVAL;
    return -1;
  }
  if (flags & RENAME_NOREPLACE) {
    struct stat st {};
    if (::fstatat(newdirfd, newpath, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      errno = EEXIST;
      return -1;
    }
    if (errno != ENOENT) return -1;
  }
  return ::renameat(olddirfd, oldpath, newdirfd, newpath);
}
