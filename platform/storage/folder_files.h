#pragma once

// The regular files of one folder, opened through the folder's own handle: listing a folder of
// thousands of files and reading the start of each walks no path again and asks the system no
// question twice.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::storage {

class FolderFiles {
 public:
  explicit FolderFiles(const std::filesystem::path& dir);
  ~FolderFiles();
  FolderFiles(const FolderFiles&) = delete;
  FolderFiles& operator=(const FolderFiles&) = delete;

  // False when the folder could not be opened.
  bool is_open() const { return fd_ >= 0; }
  // Names of the regular files (a link counts as what it points to) ending in suffix, sorted;
  // hidden files are left out, as UserDataDir::list does.
  std::vector<std::string> list(std::string_view suffix) const;

  struct Opened {
    int fd = -1;  // the caller closes it
    uint64_t size = 0;
    int64_t modified = 0;  // the last change of its content, in seconds since 1970 (UTC)
  };
  // A file the listing found regular, opened as open_for_reading opens one (never blocking, and
  // refused when it is no longer a regular file); fd -1 with the reason when it does not open.
  Opened open(std::string_view name, std::string* error = nullptr) const;
  // The size of a file, opened or not; nullopt when it cannot be asked.
  std::optional<uint64_t> size_of(std::string_view name) const;
  // Its last change of content, as Opened::modified; nullopt when it cannot be asked.
  std::optional<int64_t> modified_of(std::string_view name) const;

 private:
  int fd_ = -1;
};

}  // namespace tavrin::storage
