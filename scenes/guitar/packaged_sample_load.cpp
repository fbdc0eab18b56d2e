#include "scenes/guitar/packaged_sample_load.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/audio/stream_loading.h"
#include "platform/os/asset_dir.h"
#include "scenes/global/app_context.h"
#include "scenes/guitar/senar.h"

namespace tavrin::app {

namespace {

// Decoding is mostly the kernel handing out fresh pages and copying file bytes: two workers do
// it in a few frames' time and leave a core to the frames.
constexpr unsigned WORKERS = 2;

PackagedSampleLoad*& the_load() {
  static PackagedSampleLoad* load = nullptr;
  return load;
}

}  // namespace

PackagedSampleLoad::PackagedSampleLoad(std::vector<std::string> asset_paths) {
  // The workers never look at the run's samples: the main thread goes on changing them.
  for (std::string& path : asset_paths)
    if (!path.empty() && !context().sample_cache.contains(path) &&
        std::find(paths_.begin(), paths_.end(), path) == paths_.end())
      paths_.push_back(std::move(path));
  decoded_.resize(paths_.size());
  the_load() = this;
}

void PackagedSampleLoad::start() {
  if (std::exchange(started_, true) || finished_) return;
  try {
    for (unsigned t = 0; t < WORKERS && t < paths_.size(); ++t) workers_.emplace_back([this] {
      decode();
    });
  } catch (const std::system_error&) {
    // No thread to be had: what is left is decoded when it is first wanted.
  }
}

PackagedSampleLoad::~PackagedSampleLoad() {
  next_ = paths_.size();  // what no worker began is left undone
  for (std::thread& worker : workers_) worker.join();
  if (the_load() == this) the_load() = nullptr;
}

PackagedSampleLoad* PackagedSampleLoad::current() {
  return the_load();
}

void PackagedSampleLoad::decode() {
  for (size_t i; (i = next_.fetch_add(1)) < paths_.size();) {
    // A missing file is skipped here and again when a player asks.
    decoded_[i] = audio::load_stream(os::asset_dir() / paths_[i], nullptr);
    done_.fetch_add(1, std::memory_order_release);
  }
}

bool PackagedSampleLoad::finish(bool wait) {
  if (finished_) return true;
  if (!wait && (!started_ || (done_.load(std::memory_order_acquire) < paths_.size() &&
                              !workers_.empty())))
    return false;
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
  // Without workers the main thread decodes what they left.
  for (size_t i; (i = next_.fetch_add(1)) < paths_.size();)
    decoded_[i] = audio::load_stream(os::asset_dir() / paths_[i], nullptr);
  finished_ = true;
  if (the_load() == this) the_load() = nullptr;
  auto& cache = context().sample_cache;
  for (size_t i = 0; i < paths_.size(); ++i)
    if (decoded_[i]) cache.emplace(paths_[i], std::move(decoded_[i]));
  for (Senar* senar : std::exchange(waiting_, {})) senar->take_awaited_sample();
  forget_unused_packaged_samples();
  return true;
}

bool PackagedSampleLoad::await(const std::string& asset_path, Senar* senar) {
  if (finished_ || std::find(paths_.begin(), paths_.end(), asset_path) == paths_.end())
    return false;
  if (std::find(waiting_.begin(), waiting_.end(), senar) == waiting_.end())
    waiting_.push_back(senar);
  return true;
}

void PackagedSampleLoad::forget(Senar* senar) {
  std::erase(waiting_, senar);
}

}  // namespace tavrin::app
