#pragma once

// The desktop's stand-in for tilting the phone: while Up (or Down) is held the accelerometer's y
// rises (or falls) by TILT_RATE per second; Home levels it to 0.

#include "platform/input/accelerometer.h"
#include "platform/input/input_event.h"

namespace tavrin::input {

class TiltKeys {
 public:
  static constexpr double TILT_RATE = 3.0;  // m/s^2 per second held
  static constexpr double GRAVITY = 9.81;   // tilting never reads beyond gravity

  // Returns whether the key is one of the tilt keys.
  bool key(Key key, bool pressed);
  void advance(double dt, Accelerometer& accelerometer);
  void release_all();
  bool held() const { return up_ || down_; }

 private:
  bool up_ = false;
  bool down_ = false;
  bool level_ = false;
};

}  // namespace tavrin::input
