/*
 * Declares a stereo volume effect with a single parameter in decibels.
 */
#pragma once

#include "platform/audio/effects/effect_base.h"

namespace tavrin::audio {

// Gain stage: y = x * 10^(volume_db / 20).
class Amplify final : public EffectBase {
 public:
  enum Param { VOLUME_DB, PARAM_COUNT };
  Amplify();

 private:
  float to_internal(int index, float value) const override;
  // Each output depends only on its own input sample and the gain.
  void clear_state() override {}
  void render(float* left, float* right, int frames) override;
};

}  // namespace tavrin::audio
