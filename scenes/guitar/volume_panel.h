#pragma once

// The rotary knob: a dial drawn over its parent slider. A vertical drag turns it (up toward the
// maximum) and sets the slider, and so does the mouse wheel over it, WHEEL_DEGREES a notch; the
// pointer shows the value as an angle from 0 to 300 degrees.

#include "platform/ui/control.h"
#include "platform/ui/slider.h"

namespace tavrin::app {

class VolumePanel : public ui::Control {
 public:
  static constexpr double MIN_POINT_ROTATE = 0.0;
  static constexpr double MAX_POINT_ROTATE = 300.0;
  static constexpr double MOTION_SPEED = 160;
  static constexpr double WHEEL_DEGREES = 10;

  explicit VolumePanel(render::Rect rect = {0, 0, 120, 120});
  std::string_view type_name() const override { return "VolumePanel"; }

  Vec2 start_touch_pos;
  bool start_motion = false;
  bool set_panel_from_slider_value = true;
  // The pointer's angle in degrees.
  double angle() const { return angle_; }

  void change_panel_value();
  void on_bar_changed(double value);
  void _on_volume_panel_gui_input(const input::TouchEvent& e);
  void motion_value(Vec2 offset);
  void panel_value_to_bar(double percent);
  double bar_value_to_panel(double value) const;

  void draw(render::Canvas& canvas) override;

 protected:
  void _ready() override;
  void _touch_cancelled(int finger) override;
  bool _wheel(const input::WheelEvent& e) override;

 private:
  ui::Slider* bar() const;
  double angle_ = MIN_POINT_ROTATE;
  int finger_ = -1;
};

}  // namespace tavrin::app
