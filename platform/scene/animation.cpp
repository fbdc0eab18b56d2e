/*
 * Evaluates tracks of key values and runs timed call-backs. Each track method wraps its setter and
 * sorted keys in one function of time, so tracks of different value types share a list that
 * apply() runs through in the order they were added. Call-backs are kept sorted by time, on which
 * next_call_after() and fire_calls() rely. Steps affect only what shown_time() returns, so a
 * caller passes the time through it before apply().
 */
#include "platform/scene/animation.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace tavrin::scene {

namespace {

// Needs sorted keys. The early returns leave only times strictly between the first and last key,
// so next and prev both exist. With 0 at time 1 and 10 at time 3, time 1.5 gives f = 0.25 and the
// value 2.5.
template <class V>
V value_at(const std::vector<Animation::Key<V>>& keys, double time, bool step) {
  if (keys.empty()) return V{};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](double t, const Animation::Key<V>& k) { return t < k.time; });
  auto prev = next - 1;
  if (step) return prev->value;
  double span = next->time - prev->time;
  double f = span > 0 ? (time - prev->time) / span : 1.0;
  return prev->value + (next->value - prev->value) * f;
}

// Stable, so keys at the same time keep their given order and make a jump: between other keys, the
// last of them holds from that time on.
template <class V>
void sort_keys(std::vector<Animation::Key<V>>& keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
}

template <class V>
std::function<void(double)> value_track(std::function<void(V)> set,
                                        std::vector<Animation::Key<V>> keys,
                                        Animation::Interpolation interpolation) {
  sort_keys(keys);
  bool step = interpolation == Animation::Interpolation::Step;
  return [set = std::move(set), keys = std::move(keys), step](double t) {
    set(value_at(keys, t, step));
  };
}

}  // namespace

Animation& Animation::track(std::function<void(double)> set, std::vector<Key<double>> keys,
                            Interpolation interpolation) {
  tracks_.push_back({value_track(std::move(set), std::move(keys), interpolation)});
  return *this;
}

Animation& Animation::track_vec2(std::function<void(Vec2)> set, std::vector<Key<Vec2>> keys,
                                 Interpolation interpolation) {
  tracks_.push_back({value_track(std::move(set), std::move(keys), interpolation)});
  return *this;
}

// Booleans become 1.0 and 0.0 so that value_at() can serve them too, always stepped so that
// nothing in between appears.
Animation& Animation::track_bool(std::function<void(bool)> set, std::vector<Key<bool>> keys) {
  std::vector<Key<double>> numeric;
  for (const auto& k : keys) numeric.push_back({k.time, k.value ? 1.0 : 0.0});
  sort_keys(numeric);
  tracks_.push_back({[set = std::move(set), keys = std::move(numeric)](double t) {
    set(value_at(keys, t, true) != 0.0);
  }});
  return *this;
}

Animation& Animation::call(double time, std::function<void()> fn) {
  Call c{time, std::move(fn)};
  // Inserting after calls with an equal time keeps them in the order they were added.
  auto at = std::upper_bound(calls_.begin(), calls_.end(), time,
                             [](double t, const Call& k) { return t < k.time; });
  calls_.insert(at, std::move(c));
  return *this;
}

Animation& Animation::steps(double per_second) {
  steps_ = per_second > 0 ? per_second : 0;
  return *this;
}

Animation& Animation::redraws(std::function<render::Rect()> area) {
  area_ = std::move(area);
  return *this;
}

std::optional<render::Rect> Animation::redraw_area() const {
  if (!area_) return std::nullopt;
  return area_();
}

// With 4 steps a second, time 0.6 shows 0.5. From the length on the time is returned as it is, so
// the last values appear even when the end falls between steps. The small slack keeps a time a
// rounding error short of a step from showing the one before.
double Animation::shown_time(double time) const {
  if (steps_ <= 0 || time >= length_) return time;
  return std::floor(time * steps_ + 1e-9) / steps_;
}

// Uses the same slack as the open start in fire_calls(), so a call that has just fired is not
// reported again.
std::optional<double> Animation::next_call_after(double time) const {
  for (const Call& c : calls_)
    if (c.time > time + 1e-9) return c.time;
  return std::nullopt;
}

void Animation::apply(double time) const {
  for (const Track& t : tracks_) t.at(time);
}

// Leaving out `from` lets stretches of playback join without firing twice: a call at 0.5 fires in
// 0 to 0.5 and not again in 0.5 to 1.
void Animation::fire_calls(double from, double to, bool include_from) const {
  constexpr double EPS = 1e-9;
  // Copies, so a call-back that changes the animation cannot pull the list from under us.
  std::vector<std::function<void()>> due;
  if (from <= to) {
    for (const Call& c : calls_) {
      bool after_from = include_from ? c.time >= from - EPS : c.time > from + EPS;
      if (after_from && c.time <= to + EPS) due.push_back(c.fn);
    }
  } else {  // playing backwards
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
      bool before_from = include_from ? it->time <= from + EPS : it->time < from - EPS;
      if (before_from && it->time >= to - EPS) due.push_back(it->fn);
    }
  }
  // The list is settled by now, so a call-back that stops playback does not hold back the ones
  // after it.
  for (auto& fn : due) fn();
}

}  // namespace tavrin::scene
