#pragma once

// The user-data directory and the plain file operations on it. Names given to these operations
// are single file names inside the directory; anything that could reach outside it is refused.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::storage {

// $XDG_DATA_HOME/tavrin when that is an absolute path, else ~/.local/share/tavrin.
std::filesystem::path default_user_data_dir();

// True for a name that stays inside a directory: not empty, not "." or "..", no '/' or NUL.
bool is_plain_file_name(std::string_view name);

class UserDataDir {
 public:
  // Does not create the directory: tools that only read must leave no trace.
  explicit UserDataDir(std::filesystem::path dir);

  const std::filesystem::path& path() const { return dir_; }
  // Creates the directory (and its parents) when missing, private to the user. error names the
  // path and the cause ("/a/b: is a file, not a folder").
  bool ensure_exists(std::string* error = nullptr) const;

  // The absolute path of a file in the directory; empty when name is not a plain file name.
  std::filesystem::path file(std::string_view name) const;
  bool exists(std::string_view name) const;
  // A regular file of at most max_bytes (see file_reader.h).
  std::optional<std::string> read(std::string_view name, size_t max_bytes,
                                  std::string* error = nullptr) const;
  // Names of the regular files, sorted; only those ending in suffix when one is given. Hidden
  // files (a save's temporary file, say) are not listed.
  std::vector<std::string> list(std::string_view suffix = {}) const;
  bool remove(std::string_view name) const;
  // Renames without ever replacing an existing file; false when `to` is taken.
  bool rename(std::string_view from, std::string_view to) const;
  // Renames name to name + suffix, or name + suffix + ".2", ".3", ... when that is taken, so an
  // earlier copy is never replaced. A symbolic link is moved itself, never what it points to.
  // The new name, or nullopt when the rename failed.
  std::optional<std::string> move_aside(std::string_view name, std::string_view suffix) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace tavrin::storage
