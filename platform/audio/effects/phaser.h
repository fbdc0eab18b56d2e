#pragma once

#include <array>

#include "platform/audio/dsp/wide_kernel.h"
#include "platform/audio/effects/effect_base.h"

namespace tavrin::audio {

// Six first-order all-pass stages sharing one coefficient, swept by a sine LFO between the
// lower and upper frequency (evenly in octaves); u = x + feedback y[-1]; out = x + depth y,
// scaled by 1 / (1 + depth) so switching the phaser on does not jump in level.
class Phaser final : public EffectBase {
 public:
  enum Param { RANGE_MIN_HZ, RANGE_MAX_HZ, RATE_HZ, FEEDBACK, DEPTH, PARAM_COUNT };
  static constexpr int STAGES = 6;
  Phaser();

 private:
  void clear_state() override;
  void render(float* left, float* right, int frames) override;
  TAVRIN_WIDE_KERNEL void render_block(float* left, float* right, int frames);

  // The all-pass states and last output, left and right side by side in the first two lanes.
  using Lanes = float __attribute__((vector_size(16)));
  std::array<Lanes, STAGES> state_{};
  Lanes last_{};
  // The sweep oscillator as a turning unit vector (sin, cos of its phase).
  float lfo_sin_ = -1.0f, lfo_cos_ = 0.0f;
  // The sub-block in progress: frames left in it and its all-pass coefficient.
  int sub_left_ = 0;
  float coefficient_ = 0.0f;
};

}  // namespace tavrin::audio
