#pragma once

// Small numeric helpers shared by the effects. Any thread: they keep no state.

#include <cmath>
#include <numbers>

namespace tavrin::audio {

inline constexpr float PI = std::numbers::pi_v<float>;

// Once per block: a recursive state that has died away becomes exactly zero, so silence stays
// exact and no denormals follow where the processor has no flush-to-zero mode.
inline void settle(float& x) {
  if (std::abs(x) < 1e-25f) x = 0.0f;
}
inline void settle(double& x) {
  if (std::abs(x) < 1e-25) x = 0.0;
}

// Constant-power pan law: pan -1 (left) .. 1 (right); left^2 + right^2 = 1.
struct PanGains {
  float left;
  float right;
};
inline PanGains constant_power_pan(float pan) {
  const float theta = (pan + 1.0f) * PI * 0.25f;
  return {std::cos(theta), std::sin(theta)};
}

// One-pole low-pass y += (1 - a)(x - y), a = e^(-2 pi f / fs).
inline float one_pole_coefficient(float cutoff_hz, float sample_rate) {
  return std::exp(-2.0f * PI * cutoff_hz / sample_rate);
}

}  // namespace tavrin::audio
