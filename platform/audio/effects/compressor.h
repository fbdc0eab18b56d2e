#pragma once

#include "platform/audio/dsp/wide_kernel.h"
#include "platform/audio/effects/effect_base.h"

namespace tavrin::audio {

// Feed-forward compressor: stereo-linked peak level in dB, static curve T + (x - T) / R above
// the threshold, gain reduction smoothed with separate attack and release one-poles, make-up
// gain, and a mix of compressed and dry sound.
class Compressor final : public EffectBase {
 public:
  enum Param { THRESHOLD_DB, RATIO, GAIN_DB, ATTACK_US, RELEASE_MS, MIX, PARAM_COUNT };
  Compressor();

 private:
  float to_internal(int index, float value) const override;
  void clear_state() override { reduction_db_ = 0.0f; }
  void render(float* left, float* right, int frames) override;
  TAVRIN_WIDE_KERNEL void render_block(float* left, float* right, int frames);

  float reduction_db_ = 0.0f;  // smoothed gain reduction, >= 0
};

}  // namespace tavrin::audio
