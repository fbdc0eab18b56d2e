#pragma once

// 16-bit PCM and float samples, as files and takes hold them and as the mixer works them. Any
// thread: no state.

#include <cstdint>

namespace tavrin::audio {

// Saturating conversion: a sample past full scale clips instead of wrapping around. The same
// scale both ways, so a 16-bit sample taken through float and back is unchanged.
inline int16_t float_to_pcm16(float x) {
  float scaled = x * 32768.0f;
  if (!(scaled > -32768.0f)) return -32768;  // also catches NaN
  if (scaled >= 32767.0f) return 32767;
  return static_cast<int16_t>(scaled < 0 ? scaled - 0.5f : scaled + 0.5f);
}
inline float pcm16_to_float(int16_t s) {
  return static_cast<float>(s) * (1.0f / 32768.0f);
}

}  // namespace tavrin::audio
