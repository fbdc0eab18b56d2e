/*
 * Builds a FileStamp from a single stat call, keeping nanoseconds so that two changes within one
 * second can differ; any stat failure gives nullopt.
 */
#include "platform/storage/file_stamp.h"

#include <sys/stat.h>

namespace tavrin::storage {

std::optional<FileStamp> file_stamp(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{uint64_t(st.st_dev),          uint64_t(st.st_ino),
                   uint64_t(st.st_size),         int64_t(st.st_mtim.tv_sec),
                   int64_t(st.st_mtim.tv_nsec),  int64_t(st.st_ctim.tv_sec),
                   int64_t(st.st_ctim.tv_nsec)};
}

}  // namespace tavrin::storage
