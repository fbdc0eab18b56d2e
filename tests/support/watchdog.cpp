/*
 * A second thread waits until the destructor sets the shared flag or the limit runs out, which
 * ends the process.
 */
#include "tests/support/watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace tavrin::test {

Watchdog::Watchdog(std::string what, std::chrono::seconds limit)
    : what_(std::move(what)), start_(std::chrono::steady_clock::now()) {
  thread_ = std::thread([this, limit] {
    std::unique_lock lock(mutex_);
    if (done_cv_.wait_for(lock, limit, [this] { return done_; })) return;
    std::fprintf(stderr, "FAILED: %s is still running after %lld s\n", what_.c_str(),
                 static_cast<long long>(limit.count()));
    std::fflush(nullptr);
    // Runs no destructors or atexit handlers, which could block on the hung case; hence the
    // explicit flush before it.
    std::_Exit(1);
  });
}

Watchdog::~Watchdog() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  done_cv_.notify_all();
  thread_.join();
}

double Watchdog::seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace tavrin::test
