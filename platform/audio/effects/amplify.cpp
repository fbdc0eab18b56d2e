/*
 * Multiplies both channels by one linear gain, which to_internal() derives from decibels.
 */
#include "platform/audio/effects/amplify.h"

#include <iterator>

#include "platform/audio/dsp/decibels.h"

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"volume_db", -80.0f, 24.0f, 0.0f, "dB"},
};
}

static_assert(std::size(PARAMS) == Amplify::PARAM_COUNT);

Amplify::Amplify() : EffectBase("Amplify", PARAMS) {}

float Amplify::to_internal(int, float value) const {
  // The lowest setting, -80 dB, becomes 0.0001: very quiet, but not silence.
  return db_to_gain(value);
}

void Amplify::render(float* left, float* right, int frames) {
  BlockSmoother gain(param(VOLUME_DB));
  if (!gain.ramping()) {
    const float g = gain.value();
    if (g == 1.0f) return;
    for (int i = 0; i < frames; ++i) {
      left[i] *= g;
      right[i] *= g;
    }
    return;
  }
  for (int i = 0; i < frames; ++i) {
    // One step per frame serves both channels; a second next() would double the glide's speed.
    const float g = gain.next();
    left[i] *= g;
    right[i] *= g;
  }
}

}  // namespace tavrin::audio
