#pragma once

// Small numeric helpers shared by the effects.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tavrin::audio {

inline constexpr float PI = std::numbers::pi_v<float>;

inline float db_to_gain(float db) {
  return std::pow(10.0f, db * 0.05f);
}
inline float gain_to_db(float gain) {
  return 20.0f * std::log10(std::max(gain, 1e-30f));
}

// Level conversions fast enough for every sample of a compressor or limiter, accurate to about
// 1e-7 (far below 0.001 dB). Series: log2 through atanh around 1, exp2 through e^y near 0.
inline float fast_log2(float x) {
  // x = m * 2^e with m in [sqrt(1/2), sqrt(2)), so the series below converges fast.
  const uint32_t bits = std::bit_cast<uint32_t>(std::max(x, 1e-30f));
  int e = static_cast<int>((bits >> 23) & 0xff) - 127;
  float m = std::bit_cast<float>((bits & 0x007fffffu) | 0x3f800000u);
  if (m > 1.41421356f) {
    m *= 0.5f;
    ++e;
  }
  const float s = (m - 1.0f) / (m + 1.0f);
  const float s2 = s * s;
  const float series = s * (2.0f + s2 * (2.0f / 3.0f + s2 * (2.0f / 5.0f + s2 * (2.0f / 7.0f))));
  return static_cast<float>(e) + series * 1.44269504f;  // ln -> log2
}
inline float fast_exp2(float x) {
  x = std::clamp(x, -126.0f, 126.0f);
  // Rounds to the nearest whole number without a library call (x + 127.5 is positive).
  const int n = static_cast<int>(x + 127.5f) - 127;
  const float y = (x - static_cast<float>(n)) * 0.69314718f;  // |y| <= ln2 / 2
  const float p =
      1.0f + y * (1.0f + y * (0.5f + y * (1.0f / 6.0f +
                                          y * (1.0f / 24.0f + y * (1.0f / 120.0f + y / 720.0f)))));
  const uint32_t scale = static_cast<uint32_t>(n + 127) << 23;
  return p * std::bit_cast<float>(scale);
}
inline float fast_gain_to_db(float gain) {
  return 6.02059991f * fast_log2(gain);
}
inline float fast_db_to_gain(float db) {
  return fast_exp2(db * 0.166096405f);
}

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
