#include "platform/audio/level_builder.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <thread>

namespace tavrin::audio {
namespace {

struct Request {
  std::weak_ptr<const Stream> stream;
  double pitch_scale = 1.0;
};

// One worker for the run, started by the first request and stopped at exit, dropping the copy
// it is making.
class LevelBuilder {
 public:
  ~LevelBuilder() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  void hold(bool held) {
    {
      std::lock_guard lock(mutex_);
      held_ = held;
    }
    wake_.notify_all();
  }

  void add(const StreamPtr& stream, double pitch_scale) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(Request{stream, pitch_scale});
      if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
  }

  void wait_idle() {
    hold(false);
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return (queue_.empty() && !busy_) || stopping_; });
  }

 private:
  void run() {
    // Only spare time: the start and the main thread come first, and a note that needs a copy
    // sooner makes it itself.
    sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || (!held_ && !queue_.empty()); });
      if (stopping_) break;
      Request request = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      if (StreamPtr stream = request.stream.lock()) {
        // Without memory for a copy the note that needs it tries again on the main thread.
        try {
          stream->ensure_levels_for(request.pitch_scale, &stopping_);
        } catch (const std::bad_alloc&) {
        }
      }
      lock.lock();
      busy_ = false;
      if (queue_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Request> queue_;
  bool busy_ = false;
  bool held_ = false;
  std::atomic<bool> stopping_ = false;  // also read by the copy being made
  std::thread worker_;
};

LevelBuilder& builder() {
  static LevelBuilder instance;
  return instance;
}

}  // namespace

void build_levels_in_background(const StreamPtr& stream, double pitch_scale) {
  if (stream) builder().add(stream, pitch_scale);
}

void hold_background_levels(bool held) {
  builder().hold(held);
}

void wait_for_background_levels() {
  builder().wait_idle();
}

}  // namespace tavrin::audio
