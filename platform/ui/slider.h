#pragma once

// A value in a range, set by touching or dragging along the track; snapped to `step` (0: any
// value). Setting a different value from code reports it like a drag does; the same value
// reports nothing.

#include <functional>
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

  bool vertical = false;  // minimum at the bottom
  bool editable = true;

  std::function<void(double value)> on_value_changed;
  std::function<void()> on_drag_started;
  std::function<void()> on_drag_ended;

  std::string display_text() const override;
  bool shows_pressed() const override { return finger_ >= 0; }
  void draw(render::Canvas& canvas) override;

 protected:
  bool _touch_began(const input::TouchEvent& e) override;
  void _touch_followed(const input::TouchEvent& e) override;
  void _touch_cancelled(int finger) override;

 private:
  double snapped(double v) const;
  void set_from_point(Vec2 local);

  double min_, max_, step_;
  double value_;
  int finger_ = -1;
};

}  // namespace tavrin::ui
