#include "platform/audio/effects/limiter.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/audio/dsp/decibels.h"
#include "platform/audio/dsp/simd.h"

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"ceiling_db", -20.0f, -0.1f, -0.1f, "dB"},
    {"threshold_db", -30.0f, 0.0f, 0.0f, "dB"},
    {"soft_clip_db", 0.0f, 6.0f, 2.0f, "dB"},
    {"soft_clip_ratio", 3.0f, 20.0f, 10.0f, ""},
};

}  // namespace

static_assert(std::size(PARAMS) == Limiter::PARAM_COUNT);

Limiter::Limiter() : EffectBase("Limiter", PARAMS) {
  derive_smoothers(makeup_);
}

// From where the levels stand, which is their targets once they jump.
void Limiter::update_derived() {
  makeup_.set_target(db_to_gain(param(CEILING_DB).value() - param(THRESHOLD_DB).value()));
}

void Limiter::render(float* left, float* right, int frames) {
  shape_block(left, right, frames);
}

TAVRIN_WIDE_KERNEL void Limiter::shape_block(float* left, float* right, int frames) {
  using simd::F8;
  const float ceiling_db = param(CEILING_DB).advance(frames);
  const float threshold_db = param(THRESHOLD_DB).advance(frames);
  const float knee_db = ceiling_db - param(SOFT_CLIP_DB).advance(frames);
  const float inverse_ratio = 1.0f / param(SOFT_CLIP_RATIO).advance(frames);
  makeup_.set_target(db_to_gain(ceiling_db - threshold_db));  // as update_derived(), inlined
  const F8 knee_gain = simd::splat<F8>(db_to_gain(knee_db));
  const F8 ceiling = simd::splat<F8>(db_to_gain(ceiling_db));
  // Above the knee the level in dB rises 1/ratio as fast: out_db = knee + (in_db - knee) / R,
  // worked in log2 units (one dB is 1/6.0206 of a doubling).
  const float knee_log2 = knee_db * 0.166096405f;
  BlockSmoother makeup(makeup_);
  constexpr int CHUNK = 64;
  alignas(32) float gain[CHUNK];
  alignas(32) float pad_left[8], pad_right[8];
  auto shape = [&](float* io, const float* g) {
    const F8 x = simd::load<F8>(io) * simd::load<F8>(g);
    const F8 a = simd::vabs(x);
    // Eight frames below the knee (the usual case) pass with the make-up alone.
    const auto above = a > knee_gain;
    if (!simd::any(above)) {
      simd::store(io, simd::vmin(simd::vmax(x, -ceiling), ceiling));
      return;
    }
    const F8 out_log2 = knee_log2 + (simd::log2(a) - knee_log2) * inverse_ratio;
    const F8 shaped = simd::copy_sign(simd::vmin(simd::exp2(out_log2), ceiling), x);
    // The final clamp also catches an overshoot from rounding in the curve.
    const F8 y = above ? shaped : x;
    simd::store(io, simd::vmin(simd::vmax(y, -ceiling), ceiling));
  };
  for (int start = 0; start < frames; start += CHUNK) {
    const int n = std::min(CHUNK, frames - start);
    makeup.fill(gain, n);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
      shape(left + start + i, gain + i);
      shape(right + start + i, gain + i);
    }
    if (i < n) {
      const int rest = n - i;
      std::fill(pad_left, pad_left + 8, 0.0f);
      std::fill(pad_right, pad_right + 8, 0.0f);
      std::fill(gain + n, gain + i + 8, 0.0f);
      std::copy_n(left + start + i, rest, pad_left);
      std::copy_n(right + start + i, rest, pad_right);
      shape(pad_left, gain + i);
      shape(pad_right, gain + i);
      std::copy_n(pad_left, rest, left + start + i);
      std::copy_n(pad_right, rest, right + start + i);
    }
  }
}

}  // namespace tavrin::audio
