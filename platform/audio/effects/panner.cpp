/*
 * Scales left and right by two smoothed gains derived from the pan's target. render() refreshes
 * their targets on each block, then takes the cheapest path: no work at unity, fixed gains once
 * settled, per-frame gains while gliding.
 */
#include "platform/audio/effects/panner.h"

#include <iterator>
#include <numbers>

#include "platform/audio/dsp/dsp_math.h"

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"pan", -1.0f, 1.0f, 0.0f, ""},
};
}

static_assert(std::size(PARAMS) == Panner::PARAM_COUNT);

Panner::Panner() : EffectBase("Panner", PARAMS) {
  gain_left_.snap_to(1.0f);
  gain_right_.snap_to(1.0f);
  derive_smoothers(gain_left_, gain_right_);
}

void Panner::update_derived() {
  const float pan = param(PAN).target();
  // The centre sets exactly 1, since sqrt2 * cos(pi / 4) may round slightly off and render() skips
  // its work only at exactly 1.
  if (pan == 0.0f) {
    gain_left_.set_target(1.0f);
    gain_right_.set_target(1.0f);
    return;
  }
  // Hard right, pan = 1, gives left 0 and right about 1.414.
  const PanGains g = constant_power_pan(pan);
  gain_left_.set_target(std::numbers::sqrt2_v<float> * g.left);
  gain_right_.set_target(std::numbers::sqrt2_v<float> * g.right);
}

void Panner::render(float* left, float* right, int frames) {
  update_derived();
  if (!gain_left_.ramping() && !gain_right_.ramping() && gain_left_.value() == 1.0f &&
      gain_right_.value() == 1.0f)
    return;
  BlockSmoother gain_left(gain_left_), gain_right(gain_right_);
  if (!gain_left.ramping() && !gain_right.ramping()) {
    const float gl = gain_left.value(), gr = gain_right.value();
    for (int i = 0; i < frames; ++i) {
      left[i] *= gl;
      right[i] *= gr;
    }
    return;
  }
  for (int i = 0; i < frames; ++i) {
    left[i] *= gain_left.next();
    right[i] *= gain_right.next();
  }
}

}  // namespace tavrin::audio
