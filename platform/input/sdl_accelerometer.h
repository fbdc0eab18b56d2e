#pragma once

// The phone's accelerometer through SDL's sensor API, where the device has one. The caller
// initialises SDL with SDL_INIT_SENSOR.

#include <SDL.h>

#include "platform/input/accelerometer.h"

namespace tavrin::input {

class SdlAccelerometer {
 public:
  SdlAccelerometer();  // opens the first accelerometer, if any
  ~SdlAccelerometer();
  SdlAccelerometer(const SdlAccelerometer&) = delete;
  SdlAccelerometer& operator=(const SdlAccelerometer&) = delete;

  bool present() const { return sensor_ != nullptr; }
  // Copies the sensor's y into the accelerometer; does nothing without a sensor.
  void read_into(Accelerometer& accelerometer);

 private:
  SDL_Sensor* sensor_ = nullptr;
};

}  // namespace tavrin::input
