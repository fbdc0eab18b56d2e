#include "platform/audio/effects/limiter.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/effects/dsp_math.h"

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"ceiling_db", -20.0f, -0.1f, -0.1f},
    {"threshold_db", -30.0f, 0.0f, 0.0f},
    {"soft_clip_db", 0.0f, 6.0f, 2.0f},
    {"soft_clip_ratio", 3.0f, 20.0f, 10.0f},
};

float shape(float x, float knee_db, float knee_gain, float ceiling_gain, float inverse_ratio) {
  const float a = std::abs(x);
  if (a <= knee_gain) return x;
  const float out_db = knee_db + (fast_gain_to_db(a) - knee_db) * inverse_ratio;
  return std::copysign(std::min(fast_db_to_gain(out_db), ceiling_gain), x);
}
}  // namespace

Limiter::Limiter() : EffectBase("Limiter", PARAMS) {}

void Limiter::on_snap() {
  makeup_.set_ramp_frames(ramp_frames());
  makeup_.snap_to(db_to_gain(param(CEILING_DB).value() - param(THRESHOLD_DB).value()));
}

void Limiter::render(float* left, float* right, int frames) {
  const float ceiling_db = param(CEILING_DB).advance(frames);
  const float threshold_db = param(THRESHOLD_DB).advance(frames);
  const float knee_db = ceiling_db - param(SOFT_CLIP_DB).advance(frames);
  const float inverse_ratio = 1.0f / param(SOFT_CLIP_RATIO).advance(frames);
  makeup_.set_target(db_to_gain(ceiling_db - threshold_db));
  const float knee_gain = db_to_gain(knee_db);
  const float ceiling_gain = db_to_gain(ceiling_db);
  BlockSmoother makeup(makeup_);
  for (int i = 0; i < frames; ++i) {
    const float g = makeup.next();
    // The final clamp also catches a NaN-free overshoot from rounding in the curve.
    left[i] = std::clamp(shape(left[i] * g, knee_db, knee_gain, ceiling_gain, inverse_ratio),
                         -ceiling_gain, ceiling_gain);
    right[i] = std::clamp(shape(right[i] * g, knee_db, knee_gain, ceiling_gain, inverse_ratio),
                          -ceiling_gain, ceiling_gain);
  }
}

}  // namespace tavrin::audio
