#pragma once

// One app per user-data folder: the first run holds an advisory lock on a file in the folder,
// and a second run that finds it held stops before it reads or writes anything there. The kernel
// lets go of the lock when the holder ends in any way (a crash or a kill included), so a lock is
// never left behind.

#include <filesystem>
#include <string>

namespace tavrin::storage {

class FolderLock {
 public:
  static constexpr const char* FILE_NAME = "tavrin.lock";

  enum class Outcome {
    Held,       // this run holds the folder
    Taken,      // another run holds it
    Unguarded,  // a read-only folder (nothing to guard) or a file system without locks
    Failed,     // something else than a file stands at the lock file's name
  };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Main thread, at the start of a run. Never waits: a lock held elsewhere is answered at once.
  // The lock file is made empty when missing and never written. error says why for every
  // outcome but Held.
  Outcome take(const std::filesystem::path& folder, std::string* error);
  bool held() const { return fd_ >= 0; }
  // Lets go of the lock (the end of the run does the same).
  void release();

 private:
  int fd_ = -1;
};

}  // namespace tavrin::storage
