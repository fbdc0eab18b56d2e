#pragma once

// Where the fingers on the chord pad cross the tone players. Every finger's reported positions
// are joined by straight moves; a move that enters a string's area sounds it, at the moment the
// finger crossed its edge, found along the move. A finger that lands inside a string is already
// in it: moving on inside it sounds nothing more.

#include <functional>
#include <map>
#include <vector>

#include "platform/core/vec2.h"
#include "platform/render/canvas.h"

namespace tavrin::app {

class StrumTracker {
 public:
  // A string a finger can enter: its area in frame coordinates.
  struct Target {
    void* id = nullptr;
    render::Rect area;
  };
  // A string entered by a move: which, when the finger crossed its edge (seconds on the same
  // clock as the reports) and where.
  struct Crossing {
    void* id = nullptr;
    double time = 0.0;
    Vec2 point;
  };

  // The strings as they are now; asked once per move.
  std::function<std::vector<Target>()> targets;

  void finger_down(int finger, Vec2 p, double time);
  // The entries between the finger's last position and `p`, in crossing order. `earliest`: the
  // move took no longer than this, however long ago the finger was last reported (a resting
  // finger is not reported).
  std::vector<Crossing> finger_moved(int finger, Vec2 p, double time, double earliest);
  void finger_up(int finger);
  void clear() { fingers_.clear(); }
  bool tracks(int finger) const { return fingers_.count(finger) != 0; }

  // Where a straight move from a to b enters the rectangle, as a fraction of the way (0 .. 1];
  // negative when it does not enter it (it misses it, or starts inside it).
  static double entry_fraction(Vec2 a, Vec2 b, const render::Rect& r);

 private:
  struct Finger {
    Vec2 position;
    double time = 0.0;
  };
  std::map<int, Finger> fingers_;
};

}  // namespace tavrin::app
