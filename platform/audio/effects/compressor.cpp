#include "platform/audio/effects/compressor.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/effects/dsp_math.h"

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"threshold_db", -60.0f, 0.0f, 0.0f},   {"ratio", 1.0f, 48.0f, 4.0f},
    {"gain_db", -20.0f, 20.0f, 0.0f},       {"attack_us", 20.0f, 2000.0f, 20.0f},
    {"release_ms", 20.0f, 2000.0f, 250.0f}, {"mix", 0.0f, 1.0f, 1.0f},
};
}

Compressor::Compressor() : EffectBase("Compressor", PARAMS) {}

float Compressor::to_internal(int index, float value) const {
  return index == GAIN_DB ? db_to_gain(value) : value;
}

void Compressor::render(float* left, float* right, int frames) {
  const float threshold_db = param(THRESHOLD_DB).advance(frames);
  const float slope = 1.0f - 1.0f / param(RATIO).advance(frames);  // dB of reduction per dB above
  const float attack = std::exp(-1.0f / (param(ATTACK_US).advance(frames) * 1e-6f * sample_rate_));
  const float release =
      std::exp(-1.0f / (param(RELEASE_MS).advance(frames) * 1e-3f * sample_rate_));
  const float threshold_gain = db_to_gain(threshold_db);
  BlockSmoother makeup(param(GAIN_DB));
  BlockSmoother mix(param(MIX));
  float y = reduction_db_;
  for (int i = 0; i < frames; ++i) {
    const float level = std::max(std::abs(left[i]), std::abs(right[i]));
    const float wanted =
        level > threshold_gain ? (fast_gain_to_db(level) - threshold_db) * slope : 0.0f;
    const float a = wanted > y ? attack : release;
    y = wanted + (y - wanted) * a;
    const float g = (y > 1e-6f ? fast_db_to_gain(-y) : 1.0f) * makeup.next();
    const float m = mix.next();
    const float k = m * g + (1.0f - m);
    left[i] *= k;
    right[i] *= k;
  }
  settle(y);
  reduction_db_ = y;
}

}  // namespace tavrin::audio
