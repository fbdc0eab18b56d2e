#pragma once

#include <array>

#include "platform/audio/dsp/delay_line.h"
#include "platform/audio/dsp/wide_kernel.h"
#include "platform/audio/effects/effect_base.h"

namespace tavrin::audio {

// Mid/side width: S' = pan_pull_out * S (0 folds to mono); time pull-out delays the right
// side by up to 50 ms (Haas effect); surround adds +-surround * M(n - t) to left and right.
class StereoEnhance final : public EffectBase {
 public:
  enum Param { PAN_PULL_OUT, TIME_PULL_OUT_MS, SURROUND, PARAM_COUNT };
  static constexpr float MAX_TIME_MS = 50.0f;
  StereoEnhance();

 private:
  float to_internal(int index, float value) const override;
  void allocate() override;
  void clear_state() override;
  void render(float* left, float* right, int frames) override;
  TAVRIN_WIDE_KERNEL void render_block(float* left, float* right, int frames);

  static constexpr int MAX_CHUNK = 256;
  DelayLine right_line_, mid_line_;
  // Chunk scratch.
  alignas(32) std::array<float, MAX_CHUNK> mid_{}, side_{}, right_{}, around_{}, gain_{};
};

}  // namespace tavrin::audio
