/*
 * Collects key states between frames and applies them to the accelerometer in advance().
 */
#include "platform/input/tilt_keys.h"

#include <algorithm>

namespace tavrin::input {

bool TiltKeys::key(Key key, bool pressed) {
  switch (key) {
    case Key::Up:
      up_ = pressed;
      return true;
    case Key::Down:
      down_ = pressed;
      return true;
    case Key::Home:
      // Latched until the next advance, so a tap shorter than a frame still counts.
      if (pressed) level_ = true;
      return true;
    default:
      return false;
  }
}

void TiltKeys::advance(double dt, Accelerometer& accelerometer) {
  double y = accelerometer.y();
  if (level_) {
    y = 0.0;
    level_ = false;
  }
  double direction = (up_ ? 1.0 : 0.0) - (down_ ? 1.0 : 0.0);
  // Up held for 0.5 s adds 1.5; Up and Down together cancel out. Levelling comes first, so a held
  // key then starts from 0.
  if (direction != 0.0) y = std::clamp(y + direction * TILT_RATE * dt, -GRAVITY, GRAVITY);
  if (y != accelerometer.y()) accelerometer.set_y(y);
}

void TiltKeys::release_all() {
  up_ = down_ = level_ = false;
}

}  // namespace tavrin::input
