/*
 * Opens an SDL accelerometer once and copies its y reading on request; without one, sensor_ stays
 * null and reads do nothing.
 */
#include "platform/input/sdl_accelerometer.h"

namespace tavrin::input {

SdlAccelerometer::SdlAccelerometer() {
  if (!(SDL_WasInit(SDL_INIT_SENSOR) & SDL_INIT_SENSOR)) return;
  SDL_SensorUpdate();
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    // A sensor that fails to open is passed over and the search goes on.
    sensor_ = SDL_SensorOpen(i);
    if (sensor_) break;
  }
}

SdlAccelerometer::~SdlAccelerometer() {
  if (sensor_) SDL_SensorClose(sensor_);
}

void SdlAccelerometer::read_into(Accelerometer& accelerometer) {
  if (!sensor_) return;
  float data[3] = {0, 0, 0};
  // A failed read leaves the previous tilt in place.
  if (SDL_SensorGetData(sensor_, data, 3) == 0) accelerometer.set_y(data[1]);
}

}  // namespace tavrin::input
