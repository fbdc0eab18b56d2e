#pragma once

#include <array>

#include "platform/audio/dsp/delay_line.h"
#include "platform/audio/dsp/wide_kernel.h"
#include "platform/audio/effects/effect_base.h"

namespace tavrin::audio {

// Echo: the dry sound, two non-recirculating taps of one ring buffer (each with level and pan),
// and a feedback line whose output passes a one-pole low-pass and recirculates. The taps and
// the feedback take the mono sum of the input.
class Delay final : public EffectBase {
 public:
  enum Param {
    DRY,
    TAP1_ACTIVE,
    TAP1_DELAY_MS,
    TAP1_LEVEL_DB,
    TAP1_PAN,
    TAP2_ACTIVE,
    TAP2_DELAY_MS,
    TAP2_LEVEL_DB,
    TAP2_PAN,
    FEEDBACK_ACTIVE,
    FEEDBACK_DELAY_MS,
    FEEDBACK_LEVEL_DB,
    FEEDBACK_LOWPASS_HZ,
    PARAM_COUNT,
  };
  static constexpr float MAX_DELAY_MS = 1500.0f;
  Delay();

 private:
  float to_internal(int index, float value) const override;
  void allocate() override;
  void clear_state() override;
  void update_derived() override;
  void render(float* left, float* right, int frames) override;
  TAVRIN_WIDE_KERNEL void render_block(float* left, float* right, int frames);

  static constexpr int MAX_CHUNK = 256;
  static constexpr float SHORT_LOOP_FRAMES = 32.0f;  // feedback loops shorter run frame by frame
  DelayLine taps_line_, feedback_line_;
  std::array<Smoother, 2> tap_left_, tap_right_;
  Smoother feedback_gain_;
  float feedback_lowpass_ = 0.0f;  // one-pole state

  // Chunk scratch.
  alignas(32) std::array<float, MAX_CHUNK> mono_{}, tap1_{}, tap2_{}, echo_{};
  alignas(32) std::array<std::array<float, MAX_CHUNK>, 6> gain_{};
};

}  // namespace tavrin::audio
