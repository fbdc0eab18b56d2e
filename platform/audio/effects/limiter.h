#pragma once

#include "platform/audio/dsp/wide_kernel.h"
#include "platform/audio/effects/effect_base.h"

namespace tavrin::audio {

// Limiter with soft clipping, a static curve per sample: make-up of (ceiling - threshold) dB,
// a knee at (ceiling - soft_clip_db) above which the level rises 1/ratio as fast, and a hard
// clamp so the output never exceeds the ceiling. The curve is continuous.
class Limiter final : public EffectBase {
 public:
  enum Param { CEILING_DB, THRESHOLD_DB, SOFT_CLIP_DB, SOFT_CLIP_RATIO, PARAM_COUNT };
  Limiter();

 private:
  void clear_state() override {}
  void update_derived() override;
  void render(float* left, float* right, int frames) override;
  TAVRIN_WIDE_KERNEL void shape_block(float* left, float* right, int frames);

  Smoother makeup_;
};

}  // namespace tavrin::audio
