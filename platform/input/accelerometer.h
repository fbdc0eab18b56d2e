#pragma once

// The tilt of the phone: the y component of the accelerometer in m/s^2, gravity included. The
// app reads it once per frame; a sensor, a replay or the desktop's tilt keys set it.

namespace tavrin::input {

class Accelerometer {
 public:
  double y() const { return y_; }
  void set_y(double y) { y_ = y; }

 private:
  double y_ = 0.0;
};

}  // namespace tavrin::input
