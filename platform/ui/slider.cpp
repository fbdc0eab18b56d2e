/*
 * Touches, wheel notches and calls from code all end in snapped(), so the stored value stays
 * clamped to the range and rounded to the step. set_value() reports a change and
 * set_value_no_signal() does not. One finger owns the slider from _touch_began() until its lift or
 * cancel: finger_ holds its index, and sliding_ tells whether it moves the value yet. The drag
 * callbacks pair up because on_drag_ended depends on the sliding_ that start_sliding() set.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/number_text.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/theme.h"

namespace tavrin::ui {

namespace {
// The knob's centre stops this far from either end, in draw() and in set_from_point() alike; they
// must agree, or the knob leaves the finger.
constexpr double KNOB_RADIUS = 22;
}

// A max below min collapses the range to min.
Slider::Slider(std::string name, render::Rect r, double min, double max, double step)
    : Control(std::move(name), r), min_(min), max_(std::max(min, max)), step_(step), value_(min) {
  filter = scene::TouchFilter::Stop;
}

double Slider::ratio() const {
  return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0;
}

double Slider::snapped(double v) const {
  v = std::clamp(v, min_, max_);
  if (step_ > 0) {
    // Steps count from min_, not from zero: with min 1 and step 2, 4.2 is 1.6 steps up, rounds to
    // 2 and gives 5.
    v = min_ + std::round((v - min_) / step_) * step_;
    // A value on a step is the decimal the step names (6, not 5.999999999999999), as it is shown
    // and stored.
    v = std::round(v * 1e9) / 1e9;
    // Rounding can pass the end: in 0..10 with step 4, 10 rounds to 12 and comes back to 10, so
    // the maximum is reachable off the step grid.
    v = std::clamp(v, min_, max_);
  }
  return v;
}

// The value is fitted to the new range without a report: 80 becomes 50 in 0..50 and
// on_value_changed does not run.
void Slider::set_range(double min, double max) {
  min_ = min;
  max_ = std::max(min, max);
  set_value_no_signal(value_);
}

void Slider::set_step(double step) {
  step_ = step;
  set_value_no_signal(value_);
}

void Slider::set_value(double v) {
  double s = snapped(v);
  // Compared after snapping, so a drag from 6 to 6.3 with step 1 reports nothing.
  if (s == value_) return;
  value_ = s;
  queue_redraw();
  if (on_value_changed) on_value_changed(value_);
}

void Slider::set_value_no_signal(double v) {
  value_ = snapped(v);
  queue_redraw();
}

std::string Slider::display_text() const {
  return number_text(value_);
}

// Without a track, a slider 244 wide has 200 of travel: x 72 is 50 along, ratio 0.25. Vertical
// positions are measured up from the bottom because y grows downwards.
void Slider::set_from_point(Vec2 p) {
  if (track) {
    const render::Rect& t = *track;
    const double length = vertical ? t.h : t.w;
    if (length <= 0) return;
    const double along = vertical ? (t.y + t.h - p.y) : (p.x - t.x);
    set_ratio(std::clamp(along / length, 0.0, 1.0));
    return;
  }
  double length = (vertical ? size.y : size.x) - 2 * KNOB_RADIUS;
  if (length <= 0) return;
  double along = vertical ? (size.y - KNOB_RADIUS - p.y) : (p.x - KNOB_RADIUS);
  set_ratio(std::clamp(along / length, 0.0, 1.0));
}

// A track at x 100, 200 wide, takes touches from x 76 to 324 and up to 48 above or below its
// middle, provided the base class accepts them first.
bool Slider::touch_hits(Vec2 local) const {
  if (!Control::touch_hits(local)) return false;
  if (!track) return true;
  const render::Rect& t = *track;
  // Along the line from end to end, and near it across.
  if (vertical)
    return local.y >= t.y - TRACK_REACH / 2 && local.y <= t.y + t.h + TRACK_REACH / 2 &&
           std::abs(local.x - (t.x + t.w / 2)) <= TRACK_REACH;
  return local.x >= t.x - TRACK_REACH / 2 && local.x <= t.x + t.w + TRACK_REACH / 2 &&
         std::abs(local.y - (t.y + t.h / 2)) <= TRACK_REACH;
}

// False when the value did not move, as at the end of the range. A finger holding the slider locks
// the wheel out.
bool Slider::_wheel(const input::WheelEvent& e) {
  if (wheel_step <= 0 || disabled() || !editable || finger_ >= 0) return false;
  const double before = value_;
  set_value(value_ + e.steps * wheel_step);
  return value_ != before;
}

// Looks through all ancestors, not just the nearest list; one whose content leaves nothing to
// scroll does not make the touch wait.
bool Slider::in_crossing_list() const {
  for (const scene::Node* n = parent(); n; n = n->parent()) {
    const auto* list = dynamic_cast<const ScrollContainer*>(n);
    if (!list) continue;
    const Vec2 room = list->max_scroll();
    if (vertical ? list->scroll_horizontal && room.x > 0 : list->scroll_vertical && room.y > 0)
      return true;
  }
  return false;
}

void Slider::start_sliding(Vec2 local) {
  sliding_ = true;
  // Runs before the value moves, so a listener can still read the old one.
  if (on_drag_started) on_drag_started();
  set_from_point(local);
  queue_redraw();
}

bool Slider::_touch_began(const input::TouchEvent& e) {
  if (disabled() || !editable || finger_ >= 0) return false;
  finger_ = e.finger;
  sliding_ = false;
  landed_ = to_local(e.position);
  if (!in_crossing_list()) start_sliding(landed_);
  return true;
}

void Slider::_touch_followed(const input::TouchEvent& e) {
  if (e.finger != finger_) return;
  const Vec2 at = to_local(e.position);
  const bool lift = e.kind == input::TouchEvent::Kind::Up;
  // A slider disabled in mid-drag stops following, but the lift below is still handled and frees
  // the finger.
  if (!disabled() && editable) {
    if (!sliding_) {
      const Vec2 moved = at - landed_;
      const double along = std::abs(vertical ? moved.y : moved.x);
      const double across = std::abs(vertical ? moved.x : moved.y);
      // A lift before the finger chose a way is a click on the track.
      if (lift || (along >= SLIDE_THRESHOLD && along > across)) start_sliding(lift ? landed_ : at);
    } else {
      set_from_point(at);
    }
  }
  if (lift) {
    finger_ = -1;
    // Remembered and cleared before the callback, which therefore sees is_dragged() false.
    const bool ended = sliding_;
    sliding_ = false;
    queue_redraw();
    if (ended && on_drag_ended) on_drag_ended();
  }
}

// The value reached so far stays; only the drag ends.
void Slider::_touch_cancelled(int finger) {
  if (finger != finger_) return;
  finger_ = -1;
  const bool ended = sliding_;
  sliding_ = false;
  queue_redraw();
  if (ended && on_drag_ended) on_drag_ended();
}

void Slider::draw(render::Canvas& canvas) {
  double o = effective_opacity() * (disabled() ? 0.45 : 1.0);
  double t = ratio();
  constexpr double TRACK = 10;
  if (vertical) {
    double x = size.x / 2;
    double top = KNOB_RADIUS, bottom = size.y - KNOB_RADIUS;
    double y = bottom - t * (bottom - top);
    canvas.fill_rounded_rect({x - TRACK / 2, top, TRACK, bottom - top}, TRACK / 2,
                             theme::faded(theme::RAISED, o));
    canvas.fill_rounded_rect({x - TRACK / 2, y, TRACK, bottom - y}, TRACK / 2,
                             theme::faded(theme::ACCENT, o));
    canvas.fill_circle({x, y}, KNOB_RADIUS,
                       theme::faded(sliding_ ? theme::ACCENT : theme::TEXT, o));
  } else {
    double y = size.y / 2;
    double left = KNOB_RADIUS, right = size.x - KNOB_RADIUS;
    double x = left + t * (right - left);
    canvas.fill_rounded_rect({left, y - TRACK / 2, right - left, TRACK}, TRACK / 2,
                             theme::faded(theme::RAISED, o));
    canvas.fill_rounded_rect({left, y - TRACK / 2, x - left, TRACK}, TRACK / 2,
                             theme::faded(theme::ACCENT, o));
    canvas.fill_circle({x, y}, KNOB_RADIUS,
                       theme::faded(sliding_ ? theme::ACCENT : theme::TEXT, o));
  }
}

}  // namespace tavrin::ui
