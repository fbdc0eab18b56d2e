#pragma once

// A named animation: value tracks (key values at times, linear or stepped between them) and
// call-backs at given times. Setters are plain functions, so any property of any element can be
// animated: a position, a colour's alpha, a visibility.

#include <functional>
#include <string>
#include <vector>

#include <optional>

#include "platform/core/vec2.h"
#include "platform/render/canvas.h"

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

  // What is enough for the eye of a slow indicator (a beat, a spin, a glow that settles): the
  // tracks take their values at steps of 1 / `per_second` only (call-backs still fire at their
  // times, the last value at the end), and between steps nothing is drawn.
  Animation& steps(double per_second);
  double steps_per_second() const { return steps_; }
  // What the tracks change lies inside this part of the frame (frame units, asked at each step):
  // only that part is drawn again.
  Animation& redraws(std::function<render::Rect()> area);
  // The part to draw again at a step; none for the whole frame.
  std::optional<render::Rect> redraw_area() const;

  // The time the tracks show at `time`: `time` itself, or the step it falls in.
  double shown_time(double time) const;
  // The first time after `time` at which a call fires, if any.
  std::optional<double> next_call_after(double time) const;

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
  double steps_ = 0;
  std::function<render::Rect()> area_;
  std::vector<Track> tracks_;
  std::vector<Call> calls_;
};

}  // namespace tavrin::scene
