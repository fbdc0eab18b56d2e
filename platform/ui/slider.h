#pragma once

// A value in a range, set by touching or dragging along the track: a touch goes straight to the
// value under it and the drag follows the finger. Snapped to `step` (0: any value). Setting a
// different value from code reports it like a drag does; the same value reports nothing.
//
// The track is the whole rectangle unless `track` names a part of it: then only touches that land
// within TRACK_REACH of that line take the slider, and the rest fall through to what lies below.
// In a list that scrolls across the slider, a touch first waits to see where it goes: along the
// track past SLIDE_THRESHOLD it drags the value, across it the list scrolls and the value stays,
// and a lift before either is a click that sets the value where it landed. With `wheel_step` set,
// the mouse wheel over the slider moves it by that much a notch.

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/control.h"

namespace tavrin::ui {

class Slider : public Control {
 public:
  explicit Slider(std::string name = {}, render::Rect rect = {}, double min = 0, double max = 100,
                  double step = 1);
  std::string_view type_name() const override { return "Slider"; }

  double min_value() const { return min_; }
  double max_value() const { return max_; }
  double step() const { return step_; }
  double value() const { return value_; }
  // Position of the value in the range, 0..1.
  double ratio() const;
  void set_range(double min, double max);
  void set_step(double step);
  void set_value(double v);
  void set_value_no_signal(double v);
  void set_ratio(double r) { set_value(min_ + r * (max_ - min_)); }

  // How far from the track line a touch still takes the slider: a touch target's half.
  static constexpr double TRACK_REACH = 48;
  static constexpr double SLIDE_THRESHOLD = 12;

  bool vertical = false;  // minimum at the bottom
  bool editable = true;
  // The track in the slider's own coordinates, its ends the minimum and the maximum (a
  // horizontal track's height, a vertical one's width, does not matter).
  std::optional<render::Rect> track;
  double wheel_step = 0;

  std::function<void(double value)> on_value_changed;
  std::function<void()> on_drag_started;
  std::function<void()> on_drag_ended;

  std::string display_text() const override;
  bool shows_pressed() const override { return finger_ >= 0; }
  // A finger moves the value now (not while it waits to see where it goes).
  bool is_dragged() const { return finger_ >= 0 && sliding_; }
  bool touch_hits(Vec2 local) const override;
  bool holds_drag(int finger) const override { return finger == finger_ && sliding_; }
  void draw(render::Canvas& canvas) override;

 protected:
  bool _touch_began(const input::TouchEvent& e) override;
  void _touch_followed(const input::TouchEvent& e) override;
  void _touch_cancelled(int finger) override;
  bool _wheel(const input::WheelEvent& e) override;

 private:
  double snapped(double v) const;
  void set_from_point(Vec2 local);
  // An ancestor list scrolls across the track: a touch waits before it takes the value.
  bool in_crossing_list() const;
  void start_sliding(Vec2 local);

  double min_, max_, step_;
  double value_;
  int finger_ = -1;
  bool sliding_ = false;
  Vec2 landed_;  // where the finger went down, in the slider's coordinates
};

}  // namespace tavrin::ui
