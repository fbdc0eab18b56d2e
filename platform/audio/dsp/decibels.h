#pragma once

// Decibels and linear gains, for the effects, the mixer and the players. There are two
// conversions from decibels on purpose: the effects work in float, while the volume settings of
// buses and players are worked in double and floored, and each keeps the exact values it has
// always had.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace tavrin::audio {

// Any thread. A bus's or a player's volume setting as the gain the audio thread applies:
// -200 dB and below is silence.
inline float volume_db_to_gain(double db) {
  return db <= -200.0 ? 0.0f : static_cast<float>(std::pow(10.0, db / 20.0));
}

// Any thread; the effects' own conversions.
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

}  // namespace tavrin::audio
