/*
 * Turns touches and wheel notches into a pointer angle and writes the matching value to the parent
 * slider. The angle is the panel's own state: it is read from the slider when the node is ready,
 * and afterwards the slider is set from it. Conversions go through a percentage of the slider's
 * range, so any minimum and maximum will do.
 */
#include "scenes/guitar/volume_panel.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/theme.h"

namespace tavrin::app {

VolumePanel::VolumePanel(render::Rect rect) : Control("volume_panel", rect) {
  keeps_drag = true;  // a vertical drag turns the dial, also inside a scrolled list
  on_gui_input = [this](const input::TouchEvent& e) { _on_volume_panel_gui_input(e); };
}

// Null when the parent is not a slider; the callers then leave the slider and the angle alone or,
// for a drag, turn only the pointer.
ui::Slider* VolumePanel::bar() const {
  return dynamic_cast<ui::Slider*>(parent());
}

void VolumePanel::_ready() {
  change_panel_value();
}

// On a slider from 0 to 200, a value of 150 is 75 percent and gives 225 degrees. An empty range
// gives 0 instead of dividing by zero.
double VolumePanel::bar_value_to_panel(double value) const {
  ui::Slider* b = bar();
  if (!b) return angle_;
  const double range = b->max_value() - b->min_value();
  const double percent = range != 0 ? (value - b->min_value()) / range * 100 : 0;
  return MAX_POINT_ROTATE / 100 * percent;
}

void VolumePanel::change_panel_value() {
  if (ui::Slider* b = bar()) angle_ = bar_value_to_panel(b->value());
}

// Takes one value and turns the flag off, so further calls leave the pointer alone until the flag
// is set again.
void VolumePanel::on_bar_changed(double value) {
  if (!set_panel_from_slider_value) return;
  set_panel_from_slider_value = false;
  angle_ = bar_value_to_panel(value);
}

void VolumePanel::panel_value_to_bar(double percent) {
  ui::Slider* b = bar();
  if (!b) return;
  const double range = b->max_value() - b->min_value();
  b->set_value(b->min_value() + range / 100 * percent);
}

// The offset runs from where the touch began, not from the last event, so every motion event adds
// to the angle: held 80 units up, each one adds half a degree. A longer drag therefore turns
// faster.
void VolumePanel::motion_value(Vec2 offset) {
  const double next = angle_ - offset.y / MOTION_SPEED;
  // A step past either end is dropped.
  if (next < MIN_POINT_ROTATE || next > MAX_POINT_ROTATE) return;
  angle_ = next;
  panel_value_to_bar(next / MAX_POINT_ROTATE * 100);
}

void VolumePanel::_on_volume_panel_gui_input(const input::TouchEvent& e) {
  using K = input::TouchEvent::Kind;
  if (e.kind == K::Down) {
    if (finger_ >= 0) return;  // one pointer: the first finger
    finger_ = e.finger;
    start_touch_pos = e.position;
    start_motion = true;
  } else if (e.finger == finger_) {
    if (e.kind == K::Up) {
      start_motion = false;
      finger_ = -1;
    } else if (start_motion) {
      motion_value(e.position - start_touch_pos);
    }
  }
}

// Refused during a drag, so that the two do not both move the angle.
bool VolumePanel::_wheel(const input::WheelEvent& e) {
  ui::Slider* b = bar();
  if (!b || start_motion) return false;
  // Unlike a drag, a notch past an end stops at the end.
  angle_ = std::clamp(angle_ + e.steps * WHEEL_DEGREES, MIN_POINT_ROTATE, MAX_POINT_ROTATE);
  panel_value_to_bar(angle_ / MAX_POINT_ROTATE * 100);
  queue_redraw();
  return true;
}

void VolumePanel::_touch_cancelled(int finger) {
  if (finger != finger_) return;
  start_motion = false;
  finger_ = -1;
}

void VolumePanel::draw(render::Canvas& canvas) {
  namespace th = ui::theme;
  const double o = effective_opacity();
  const Vec2 c{size.x / 2, size.y / 2};
  const double r = std::min(size.x, size.y) / 2;
  canvas.fill_circle(c, r, th::faded(th::SHADOW, o));
  canvas.fill_circle(c, r - 4, th::faded(th::RAISED, o));
  canvas.stroke_circle(c, r - 4, 3, th::faded(th::MUTED, o));
  // 0 degrees points down-left (the minimum), turning clockwise to down-right at 300.
  const double a = (angle_ + 120.0) * 3.14159265358979 / 180.0;
  // Halfway, at 150 degrees, a is 270 degrees, which points straight up because y grows downward.
  const Vec2 tip{c.x + std::cos(a) * (r - 14), c.y + std::sin(a) * (r - 14)};
  canvas.line(c, tip, 6, th::faded(th::ACCENT, o));
  canvas.fill_circle(c, 8, th::faded(th::ACCENT, o));
}

}  // namespace tavrin::app
