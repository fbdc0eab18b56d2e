#pragma once

#include "platform/audio/effects/effect_base.h"

namespace tavrin::audio {

// Constant-power balance: theta = (pan + 1) pi / 4, left * sqrt2 cos(theta), right * sqrt2
// sin(theta), so the centre leaves the sound unchanged and left^2 + right^2 stays constant.
class Panner final : public EffectBase {
 public:
  enum Param { PAN, PARAM_COUNT };
  Panner();

 private:
  void clear_state() override {}
  void update_derived() override;
  void render(float* left, float* right, int frames) override;

  Smoother gain_left_, gain_right_;
};

}  // namespace tavrin::audio
