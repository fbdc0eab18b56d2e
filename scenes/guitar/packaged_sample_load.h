#pragma once

// The string samples decoded on worker threads once start() sets them going (a window's first
// frame, which does not need them). A player whose sample is among them waits without a sound
// until they are all decoded: a frame hands them over once they are (finish(false)), and a player
// played before that waits for them there and then (finish(true)), so a note touched early sounds
// late rather than never. Main thread only; one load at a time.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/stream.h"

namespace tavrin::app {

class Senar;

class PackagedSampleLoad {
 public:
  // Those of `asset_paths` the run does not hold yet, to be decoded.
  explicit PackagedSampleLoad(std::vector<std::string> asset_paths);
  ~PackagedSampleLoad();  // waits for the workers; the players still waiting get nothing
  PackagedSampleLoad(const PackagedSampleLoad&) = delete;
  PackagedSampleLoad& operator=(const PackagedSampleLoad&) = delete;

  // Sets the workers going (once).
  void start();
  // Once every sample is decoded (at once, waiting for them, when `wait`): they join the run's
  // samples, the waiting players take theirs, and the samples no player took are dropped. True
  // once that is done.
  bool finish(bool wait);

  // The load under way, or null.
  static PackagedSampleLoad* current();
  // Whether `asset_path` is still being decoded; if so `senar` takes it when it is there.
  bool await(const std::string& asset_path, Senar* senar);
  // `senar` is going away.
  void forget(Senar* senar);

 private:
  void decode();

  std::vector<std::string> paths_;
  std::vector<audio::StreamPtr> decoded_;
  std::atomic<size_t> next_ = 0;
  std::atomic<size_t> done_ = 0;
  std::vector<std::thread> workers_;
  std::vector<Senar*> waiting_;
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace tavrin::app
