#pragma once

// A named animation: value tracks (key values at times, linear or stepped between them) and
// call-backs at given times. Setters are plain functions, so any property of any element can be
// animated: a position, a colour's alpha, a visibility.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/vec2.h"

namespace tavrin::scene {

class Animation {
 public:
  enum class Interpolation { Linear, Step };

  template <class V>
  struct Key {
    double time;
    V value;
  };

  explicit Animation(double length = 1.0, bool loop = false) : length_(length), loop_(loop) {}

  double length() const { return length_; }
  bool loop() const { return loop_; }
  void set_length(double length) { length_ = length; }
  void set_loop(bool loop) { loop_ = loop; }

  // Keys in any order; before the first key the first value holds, after the last the last.
  Animation& track(std::function<void(double)> set, std::vector<Key<double>> keys,
                   Interpolation interpolation = Interpolation::Linear);
  Animation& track_vec2(std::function<void(Vec2)> set, std::vector<Key<Vec2>> keys,
                        Interpolation interpolation = Interpolation::Linear);
  // Stepped: a visibility switched at the key times.
  Animation& track_bool(std::function<void(bool)> set, std::vector<Key<bool>> keys);
  // A call when playback passes `time` (0 and the length included).
  Animation& call(double time, std::function<void()> fn);

  // Sets every track to its value at `time`.
  void apply(double time) const;
  // Calls the call-backs with from < time <= to (from <= time when include_from), in time order.
  void fire_calls(double from, double to, bool include_from) const;

 private:
  struct Track {
    std::function<void(double)> at;  // sets the track's value at a time
  };
  struct Call {
    double time;
    std::function<void()> fn;
  };
  double length_;
  bool loop_;
  std::vector<Track> tracks_;
  std::vector<Call> calls_;
};

}  // namespace tavrin::scene
