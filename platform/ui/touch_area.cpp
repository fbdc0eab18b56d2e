/*
 * Tracks in over_ which fingers are on the area, each listed once, and passes landings, entries
 * and exits to callbacks. A lift or cancel drops the finger without running on_finger_exited.
 */
#include "platform/ui/touch_area.h"

#include <algorithm>

namespace tavrin::ui {

TouchArea::TouchArea(std::string name, render::Rect r) : Control(std::move(name), r) {
  filter = scene::TouchFilter::Pass;
}

void TouchArea::forget(int finger) {
  std::erase(over_, finger);
}

bool TouchArea::_touch_began(const input::TouchEvent& e) {
  if (disabled()) return false;
  // Removed first so that a repeated index is not listed twice.
  forget(e.finger);
  over_.push_back(e.finger);
  if (on_input_event) on_input_event(e);
  return true;  // to learn when the finger lifts
}

void TouchArea::_touch_followed(const input::TouchEvent& e) {
  if (e.kind == input::TouchEvent::Kind::Up) forget(e.finger);
}

void TouchArea::_touch_entered(const input::TouchEvent& e) {
  if (disabled()) return;
  if (std::find(over_.begin(), over_.end(), e.finger) == over_.end()) over_.push_back(e.finger);
  if (on_finger_entered) on_finger_entered(e);
}

void TouchArea::_touch_exited(const input::TouchEvent& e) {
  // A finger that slid on while the area was disabled was not listed, so its exit goes unreported.
  bool was_over = std::find(over_.begin(), over_.end(), e.finger) != over_.end();
  forget(e.finger);
  if (was_over && on_finger_exited) on_finger_exited(e);
}

void TouchArea::_touch_cancelled(int finger) {
  forget(finger);
}

}  // namespace tavrin::ui
