#pragma once

// Deriving the keys of documents on a worker thread while the caller does other work: the
// derivation is the longest single step of a start.

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace tavrin::storage {

class KeyPrewarm {
 public:
  // Starts the worker: for each file, the key it asks for goes into the key cache.
  KeyPrewarm(std::vector<std::filesystem::path> files, std::string password);
  KeyPrewarm(const KeyPrewarm&) = delete;
  KeyPrewarm& operator=(const KeyPrewarm&) = delete;
  ~KeyPrewarm();

  // The thread that started it: returns once every key is in the cache, so that opening the
  // files derives nothing a second time. Later calls return at once.
  void wait();

 private:
  std::thread worker_;
};

}  // namespace tavrin::storage
