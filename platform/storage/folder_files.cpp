/*
 * Lists and opens a folder's files relative to one directory descriptor, which the constructor
 * opens and the destructor closes. Because names are resolved against that descriptor, list, open
 * and the stat queries keep to the same folder even if its path is renamed meanwhile. When the
 * folder did not open, they return an empty list, a failed Opened or nullopt.
 */
#include "platform/storage/folder_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavrin::storage {

namespace {

// The name is copied because a string_view need not end in a NUL, which fstatat requires. Flags of
// 0 make it follow links.
bool stat_at(int dir, std::string_view name, struct stat& st) {
  return dir >= 0 && ::fstatat(dir, std::string(name).c_str(), &st, 0) == 0;
}

}  // namespace

FolderFiles::FolderFiles(const std::filesystem::path& dir)
    : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

FolderFiles::~FolderFiles() {
  if (fd_ >= 0) ::close(fd_);
}

std::vector<std::string> FolderFiles::list(std::string_view suffix) const {
  std::vector<std::string> names;
  if (fd_ < 0) return names;
  // The listing has its own handle: reading it moves that handle's position.
  const int listing = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return names;
  // On success the stream owns listing and closedir closes it; only a failure leaves it to be
  // closed by hand.
  DIR* d = ::fdopendir(listing);
  if (!d) {
    ::close(listing);
    return names;
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name.empty() || name.front() == '.' || !name.ends_with(suffix)) continue;
    // The entry's own type when the file system gives it; a link, or no type, is asked.
    bool regular = e->d_type == DT_REG;
    // A link's own type says nothing of its target, so fstatat follows it; a dangling link fails
    // there and is left out.
    if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      struct stat st {};
      regular = ::fstatat(fd_, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    if (regular) names.emplace_back(name);
  }
  ::closedir(d);
  // readdir gives no particular order, so sorting keeps the result stable between calls.
  std::sort(names.begin(), names.end());
  return names;
}

FolderFiles::Opened FolderFiles::open(std::string_view name, std::string* error) const {
  const auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return Opened{};
  };
  if (fd_ < 0) return fail("the folder is not open");
  const std::string n(name);
  // The listing checked the type before the open; the check after it catches a swap between.
  const int fd = ::openat(fd_, n.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const std::string why = S_ISREG(st.st_mode) ? std::strerror(errno) : "is not a regular file";
    ::close(fd);
    return fail(why);
  }
  return Opened{fd, uint64_t(st.st_size), int64_t(st.st_mtim.tv_sec)};
}

std::optional<uint64_t> FolderFiles::size_of(std::string_view name) const {
  struct stat st {};
  if (!stat_at(fd_, name, st)) return std::nullopt;
  return uint64_t(st.st_size);
}

std::optional<int64_t> FolderFiles::modified_of(std::string_view name) const {
  struct stat st {};
  if (!stat_at(fd_, name, st)) return std::nullopt;
  return int64_t(st.st_mtim.tv_sec);
}

}  // namespace tavrin::storage
