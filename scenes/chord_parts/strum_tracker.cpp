#include "scenes/chord_parts/strum_tracker.h"

#include <algorithm>

namespace tavrin::app {

double StrumTracker::entry_fraction(Vec2 a, Vec2 b, const render::Rect& r) {
  if (r.contains(a)) return -1.0;
  double enter = 0.0, leave = 1.0;
  // Each axis narrows the part of the move that lies between the rectangle's two edges.
  auto clip = [&](double from, double delta, double low, double high) {
    if (delta == 0.0) {
      if (from < low || from >= high) leave = -1.0;
      return;
    }
    double t0 = (low - from) / delta, t1 = (high - from) / delta;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  };
  clip(a.x, b.x - a.x, r.x, r.x + r.w);
  clip(a.y, b.y - a.y, r.y, r.y + r.h);
  // A move that only touches a far edge (leave == enter at a high edge) stays outside.
  if (enter >= leave || enter <= 0.0 || enter > 1.0) return -1.0;
  return enter;
}

void StrumTracker::finger_down(int finger, Vec2 p, double time) {
  fingers_[finger] = {p, time};
}

std::vector<StrumTracker::Crossing> StrumTracker::finger_moved(int finger, Vec2 p, double time,
                                                               double earliest) {
  std::vector<Crossing> out;
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) {
    // A finger first seen moving (it landed before the pad came up) starts here.
    fingers_[finger] = {p, time};
    return out;
  }
  const Vec2 from = it->second.position;
  const double start = std::max(it->second.time, std::min(earliest, time));
  it->second = {p, time};
  if (from.x == p.x && from.y == p.y) return out;
  if (targets) {
    for (const Target& t : targets()) {
      const double u = entry_fraction(from, p, t.area);
      if (u < 0) continue;
      out.push_back({t.id, start + u * (time - start), from + (p - from) * u});
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Crossing& a, const Crossing& b) { return a.time < b.time; });
  return out;
}

void StrumTracker::finger_up(int finger) {
  fingers_.erase(finger);
}

}  // namespace tavrin::app
