#include "platform/audio/engine/safety_limiter.h"

#include <cmath>

#include "platform/audio/dsp/decibels.h"

namespace tavrin::audio {
namespace {
constexpr float RELEASE_SECONDS = 0.05f;
// Within this of unity the gain snaps back to exactly 1 (a step 80 dB down), so quiet passages
// after a peak come out bit for bit again.
constexpr float UNITY_SNAP = 1e-4f;
}  // namespace

SafetyLimiter::SafetyLimiter(float sample_rate)
    : knee_(db_to_gain(KNEE_DBFS)),
      // The 16-bit step at or below -0.3 dBFS, so rounding in a file cannot push a peak past it.
      ceiling_(std::floor(db_to_gain(CEILING_DBFS) * 32768.0f) / 32768.0f),
      release_(1.0f - std::exp(-1.0f / (RELEASE_SECONDS * sample_rate))) {}

void SafetyLimiter::process(float* left, float* right, int frames) {
  // Most blocks stay below the knee at unity gain: one vector pass proves it and leaves them.
  if (gain_ == 1.0f) {
    float peak = 0.0f;
    int broken = 0;
    for (int i = 0; i < frames; ++i) {
      float a = std::fabs(left[i]), b = std::fabs(right[i]);
      broken |= int(!(a < 1e30f)) | int(!(b < 1e30f));  // NaN compares false
      float m = a < b ? b : a;
      peak = peak < m ? m : peak;
    }
    if (!broken && peak <= knee_) return;
  }
  const float room = ceiling_ - knee_;
  for (int i = 0; i < frames; ++i) {
    float a = std::fabs(left[i]), b = std::fabs(right[i]);
    float peak = a < b ? b : a;
    if (!(a < 1e30f && b < 1e30f)) {  // a broken effect's NaN or infinity becomes silence
      left[i] = right[i] = 0.0f;
      continue;
    }
    // The gain that maps this peak onto the knee curve: above the knee the level approaches
    // the ceiling along tanh, with slope 1 where it starts.
    float wanted = 1.0f;
    if (peak > knee_) wanted = (knee_ + room * std::tanh((peak - knee_) / room)) / peak;
    if (wanted < gain_) {
      gain_ = wanted;
    } else if (gain_ < 1.0f) {
      gain_ += (wanted - gain_) * release_;
      if (gain_ > 1.0f - UNITY_SNAP) gain_ = 1.0f;
    }
    if (gain_ != 1.0f) {
      left[i] = std::fmax(-ceiling_, std::fmin(ceiling_, left[i] * gain_));
      right[i] = std::fmax(-ceiling_, std::fmin(ceiling_, right[i] * gain_));
    }
  }
}

}  // namespace tavrin::audio
