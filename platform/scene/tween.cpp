/*
 * Runs value animations as tracks that pair a setter closure with a delay and elapsed time.
 * interpolate queues them, start lets them run, and the node is registered with the tree's clock
 * while it is in the tree. Each advance applies the setters, keeps unfinished tracks and reports
 * the finished ones.
 */
#include "platform/scene/tween.h"

#include <algorithm>
#include <limits>

namespace tavrin::scene {

double ease(Ease e, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::In:
      return t * t;
    case Ease::Out:
      return 1.0 - (1.0 - t) * (1.0 - t);
    case Ease::InOut:
      return t * t * (3.0 - 2.0 * t);
  }
  return t;
}

Tween::Tween(std::string name) : Node(std::move(name)) {}

Tween::~Tween() {
  if (tree()) tree()->remove_clocked(this);
}

void Tween::_enter_tree() {
  tree()->add_clocked(this);
}
void Tween::_exit_tree() {
  tree()->remove_clocked(this);
}

void Tween::interpolate(std::function<void(double)> set, double from, double to, double duration,
                        Ease e, double delay) {
  tracks_.push_back(
      {[set = std::move(set), from, to](double p) { set(p >= 1.0 ? to : from + (to - from) * p); },
       duration, delay, e, next_index_++});
}

void Tween::interpolate(std::function<void(Vec2)> set, Vec2 from, Vec2 to, double duration, Ease e,
                        double delay) {
  tracks_.push_back(
      {[set = std::move(set), from, to](double p) { set(p >= 1.0 ? to : from + (to - from) * p); },
       duration, delay, e, next_index_++});
}

void Tween::start() {
  active_ = true;
  for (Track& t : tracks_)
    if (t.delay <= 0 && t.elapsed == 0.0) t.at(0.0);
  queue_redraw();
}

void Tween::stop_all() {
  tracks_.clear();
  active_ = false;
}

double Tween::next_due() const {
  return is_active() ? 0.0 : std::numeric_limits<double>::infinity();
}

void Tween::advance(double delta) {
  if (!active_ || tracks_.empty()) return;
  std::vector<int> done;
  // The list is moved out before any setter runs, so a setter that calls interpolate can append to
  // tracks_ without invalidating this loop.
  auto running = std::move(tracks_);
  tracks_.clear();
  for (Track& t : running) {
    t.elapsed += delta;
    double local = t.elapsed - t.delay;
    if (local < 0) {
      tracks_.push_back(std::move(t));
      continue;
    }
    // With delay 0.5 and duration 2, an elapsed time of 1.5 gives p = 0.5. A zero duration
    // completes once the delay is over.
    double p = t.duration > 0 ? local / t.duration : 1.0;
    // Summed deltas can land a hair short of 1, hence the tolerance.
    if (p >= 1.0 - 1e-9) {
      t.at(1.0);
      done.push_back(t.index);
    } else {
      t.at(ease(t.ease, p));
      tracks_.push_back(std::move(t));
    }
  }
  // Animations added by the setters during this step were appended to tracks_ meanwhile.
  for (int index : done) {
    if (on_tween_completed) on_tween_completed(index);
  }
  // A completion callback that queued another animation leaves tracks_ non-empty, so the tween
  // stays active.
  if (!done.empty() && tracks_.empty()) {
    active_ = false;
    if (on_tween_all_completed) on_tween_all_completed();
  }
}

}  // namespace tavrin::scene
