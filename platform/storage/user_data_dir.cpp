/*
 * Picks the application's data folder and does file operations inside it by bare name. Operations
 * on a name turn it into a path through file(), which gives an empty path for a name that could
 * lead elsewhere, and they treat that as failure. The object holds just the normalised folder
 * path, so the disk is looked at anew on each call. move_aside builds on rename, whose refusal to
 * replace a file is what keeps earlier copies.
 */
#include "platform/storage/user_data_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/storage/file_reader.h"

namespace tavrin::storage {

namespace fs = std::filesystem;

fs::path default_user_data_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (xdg && xdg[0] == '/') return fs::path(xdg) / "tavrin";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return fs::path(home) / ".local" / "share" / "tavrin";
  return fs::current_path() / ".tavrin";
}

bool is_plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A NUL would end the path early at c_str(), so the system would act on a shorter name than the
  // one checked.
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

UserDataDir::UserDataDir(fs::path dir) {
  std::error_code ec;
  fs::path abs = fs::absolute(dir, ec);
  dir_ = (ec ? dir : abs).lexically_normal();
  // "a/b/" normalises to "a/b/"; keep the directory itself without a trailing separator.
  if (!dir_.has_filename() && dir_.has_parent_path() && dir_ != dir_.root_path()) {
    dir_ = dir_.parent_path();
  }
}

bool UserDataDir::ensure_exists(std::string* error) const {
  std::error_code ec;
  // A folder that already exists keeps its permissions; the owner-only mode below is for one made
  // here.
  if (fs::is_directory(dir_, ec)) return true;
  const auto fail = [&](const std::string& why) {
    if (error) *error = dir_.string() + ": " + why;
    return false;
  };
  // Something that is not a folder stands there: said by what it is.
  if (struct stat st{}; ::stat(dir_.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode)) return fail("is a file, not a folder");
    if (S_ISFIFO(st.st_mode)) return fail("is a FIFO, not a folder");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return fail("is a device, not a folder");
    return fail("is not a folder");
  }
  fs::create_directories(dir_, ec);
  if (ec) return fail("cannot be made (" + ec.message() + ")");
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::replace, ec);
  return true;
}

fs::path UserDataDir::file(std::string_view name) const {
  if (!is_plain_file_name(name)) return {};
  return dir_ / fs::path(std::string(name));
}

bool UserDataDir::exists(std::string_view name) const {
  const fs::path p = file(name);
  if (p.empty()) return false;
  struct stat st {};
  // stat follows links, so a dangling link counts as absent here, while move_aside counts it as a
  // taken name.
  return ::stat(p.c_str(), &st) == 0;
}

std::optional<std::string> UserDataDir::read(std::string_view name, size_t max_bytes,
                                             std::string* error) const {
  const fs::path p = file(name);
  if (p.empty()) {
    if (error) *error = "not a plain file name";
    return std::nullopt;
  }
  return read_whole_file(p, max_bytes, error);
}

std::vector<std::string> UserDataDir::list(std::string_view suffix) const {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate code for the type check, so that an entry that fails it is skipped while ec,
    // which ends the loop, stays clear.
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    std::string name = it->path().filename().string();
    if (name.front() == '.') continue;
    // The length is tested first because the subtraction is unsigned: for the name "a" and a
    // suffix of four characters it would wrap round. An empty suffix matches every name.
    if (name.size() >= suffix.size() &&
        std::string_view(name).substr(name.size() - suffix.size()) == suffix) {
      names.push_back(std::move(name));
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool UserDataDir::remove(std::string_view name) const {
  const fs::path p = file(name);
  return !p.empty() && ::unlink(p.c_str()) == 0;
}

bool UserDataDir::rename(std::string_view from, std::string_view to) const {
  const fs::path a = file(from);
  const fs::path b = file(to);
  if (a.empty() || b.empty()) return false;
  // The kernel checks the target and renames in one step, so a file that appears at the last
  // moment is not replaced.
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0) return true;
  // These two are what an unsupported flag or call gives; another error, such as a target that
  // exists, is final.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without RENAME_NOREPLACE: a hard link fails when the target exists.
  if (::link(a.c_str(), b.c_str()) != 0) return false;
  ::unlink(a.c_str());
  return true;
}

std::optional<std::string> UserDataDir::move_aside(std::string_view name,
                                                   std::string_view suffix) const {
  // Names as entries of the folder: a link is moved itself (never what it points to), and a
  // dangling link takes a name as much as a file does.
  const auto taken = [this](std::string_view n) {
    struct stat st {};
    const fs::path p = file(n);
    return !p.empty() && ::lstat(p.c_str(), &st) == 0;
  };
  if (!taken(name)) return std::nullopt;
  const std::string base = std::string(name) + std::string(suffix);
  for (int n = 1; n < 10000; ++n) {
    // "song" with ".bak" tries song.bak, then song.bak.2, and so on up to song.bak.9999.
    const std::string candidate = n == 1 ? base : base + "." + std::to_string(n);
    if (taken(candidate)) continue;
    // When the name was taken between the check and the rename, the loop goes on to the next
    // number.
    if (rename(name, candidate)) return candidate;
    if (!taken(candidate)) return std::nullopt;  // failed for another reason than a taken name
  }
  return std::nullopt;
}

}  // namespace tavrin::storage
