#include "platform/scene/timer.h"

#include <algorithm>
#include <limits>

namespace tavrin::scene {

namespace {
// Sums of 1/60 s steps land a hair off whole seconds; a timer due within this fires.
constexpr double EPSILON = 1e-9;
}  // namespace

Timer::Timer(std::string name, double wait, bool once)
    : Node(std::move(name)), wait_time(wait), one_shot(once) {}

Timer::~Timer() {
  if (tree()) tree()->remove_clocked(this);
}

void Timer::_enter_tree() {
  tree()->add_clocked(this);
  if (autostart && !running_) start();
}

void Timer::_exit_tree() {
  tree()->remove_clocked(this);
}

void Timer::start(double seconds) {
  if (seconds >= 0) wait_time = seconds;
  left_ = wait_time;
  running_ = true;
}

void Timer::stop() {
  running_ = false;
}

double Timer::next_due() const {
  return running_ ? std::max(0.0, left_) : std::numeric_limits<double>::infinity();
}

void Timer::advance(double delta) {
  if (!running_) return;
  left_ -= delta;
  // A repeating timer shorter than a frame fires once for every period that passed.
  int guard = 0;
  while (running_ && left_ <= EPSILON && guard++ < 1000) {
    const double late = std::max(0.0, -left_);
    if (one_shot) {
      running_ = false;
    } else {
      left_ += wait_time > 0 ? wait_time : delta;
    }
    overdue_ = late;
    if (on_timeout) on_timeout();
    overdue_ = 0.0;
    if (!tree()) return;
  }
}

}  // namespace tavrin::scene
