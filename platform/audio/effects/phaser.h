#pragma once

#include <array>

#include "platform/audio/effects/effect_base.h"

namespace tavrin::audio {

// Six first-order all-pass stages sharing one coefficient, swept by a sine LFO between the
// lower and upper frequency (evenly in octaves); u = x + feedback y[-1]; out = x + depth y,
// scaled by 1 / (1 + depth) so switching the phaser on does not jump in level.
class Phaser final : public EffectBase {
 public:
  enum Param { RANGE_MIN_HZ, RANGE_MAX_HZ, RATE_HZ, FEEDBACK, DEPTH };
  static constexpr int STAGES = 6;
  Phaser();

 private:
  void clear_state() override;
  void render(float* left, float* right, int frames) override;

  struct Channel {
    std::array<float, STAGES> state{};
    float last = 0.0f;
  };
  std::array<Channel, 2> channels_{};
  float lfo_phase_ = 0.0f;  // radians, -pi .. pi
};

}  // namespace tavrin::audio
