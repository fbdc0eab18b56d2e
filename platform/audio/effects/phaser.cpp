#include "platform/audio/effects/phaser.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "platform/audio/dsp/dsp_math.h"
#include "platform/audio/dsp/simd.h"

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"range_min_hz", 10.0f, 10000.0f, 440.0f, "Hz"},
    {"range_max_hz", 10.0f, 10000.0f, 1600.0f, "Hz"},
    {"rate_hz", 0.01f, 20.0f, 0.5f, "Hz"},
    {"feedback", 0.1f, 0.9f, 0.7f, ""},
    {"depth", 0.1f, 4.0f, 1.0f, ""},
};
}

static_assert(std::size(PARAMS) == Phaser::PARAM_COUNT);

Phaser::Phaser() : EffectBase("Phaser", PARAMS) {}

void Phaser::clear_state() {
  state_ = {};
  last_ = Lanes{};
  // The sweep starts at its lower end.
  lfo_sin_ = -1.0f;
  lfo_cos_ = 0.0f;
  sub_left_ = 0;
  coefficient_ = 0.0f;
}

void Phaser::render(float* left, float* right, int frames) {
  render_block(left, right, frames);
}

TAVRIN_WIDE_KERNEL void Phaser::render_block(float* left, float* right, int frames) {
  using simd::F8;
  constexpr int CHUNK = 256;
  constexpr int SUBS = CHUNK / SUB_BLOCK;
  std::array<Lanes, STAGES> s = state_;
  Lanes last = last_;
  float lfo_sin = lfo_sin_, lfo_cos = lfo_cos_;
  for (int chunk = 0; chunk < frames; chunk += CHUNK) {
    const int frames_here = std::min(CHUNK, frames - chunk);
    // The sweep moves in sub-blocks counted from the reset, not from the start of a block, so
    // the sound does not depend on how the stream is cut. The sub-blocks that start in this
    // chunk, first their limits and where the oscillator stands, then their coefficients.
    const int first_start = sub_left_;
    const int subs = (frames_here - first_start + SUB_BLOCK - 1) / SUB_BLOCK;
    alignas(32) float lo[SUBS], ratio[SUBS], lfo[SUBS], coefficient[SUBS];
    std::fill(lo, lo + SUBS, 1.0f);
    std::fill(ratio, ratio + SUBS, 1.0f);
    std::fill(lfo, lfo + SUBS, 0.0f);
    for (int b = 0; b < subs; ++b) {
      lo[b] = param(RANGE_MIN_HZ).advance(SUB_BLOCK);
      ratio[b] = param(RANGE_MAX_HZ).advance(SUB_BLOCK) / lo[b];
      const float rate = param(RATE_HZ).advance(SUB_BLOCK);
      lfo[b] = 0.5f + 0.5f * lfo_sin;
      // The oscillator turns by the sub-block's angle (at most 0.05 rad, so short series do).
      const float turn = 2.0f * PI * rate * static_cast<float>(SUB_BLOCK) / sample_rate_;
      const float t2 = turn * turn;
      const float turn_cos = 1.0f - t2 * (0.5f - t2 * (1.0f / 24.0f));
      const float turn_sin = turn * (1.0f - t2 * (1.0f / 6.0f - t2 * (1.0f / 120.0f)));
      const float next_sin = lfo_sin * turn_cos + lfo_cos * turn_sin;
      lfo_cos = lfo_cos * turn_cos - lfo_sin * turn_sin;
      lfo_sin = next_sin;
    }
    for (int b = 0; b < SUBS; b += 8) {
      // Even in octaves: lo * (hi / lo)^lfo.
      const F8 sweep_hz =
          simd::load<F8>(lo + b) *
          simd::exp2(simd::load<F8>(lfo + b) * simd::log2(simd::load<F8>(ratio + b)));
      const F8 theta =
          simd::vmin(sweep_hz, simd::splat<F8>(0.45f * sample_rate_)) * (PI / sample_rate_);
      // c = (d - 1) / (d + 1) with d = tan(theta) is tan(theta - pi / 4), here a Pade
      // approximant of tan, within 2e-8 for |x| <= pi / 4.
      const F8 x = theta - 0.25f * PI;
      const F8 x2 = x * x;
      simd::store(coefficient + b,
                  x * (945.0f - x2 * (105.0f - x2)) / (945.0f - x2 * (420.0f - 15.0f * x2)));
    }
    // Depth and feedback glide per frame (both channels see the same values).
    alignas(32) float fb[CHUNK], dp[CHUNK], scale[CHUNK];
    BlockSmoother feedback(param(FEEDBACK)), depth(param(DEPTH));
    feedback.fill(fb, frames_here);
    depth.fill(dp, frames_here);
    for (int i = 0; i < frames_here; ++i) scale[i] = 1.0f / (1.0f + dp[i]);
    // The rest of the sub-block running from the previous chunk, then the new ones.
    for (int b = -1; b < subs; ++b) {
      const int from = b < 0 ? 0 : first_start + b * SUB_BLOCK;
      const int end = b < 0 ? first_start : from + SUB_BLOCK;
      const int to = std::min(frames_here, end);
      if (from >= to) continue;
      const float c = b < 0 ? coefficient_ : coefficient[b];
      sub_left_ = end - to;
      coefficient_ = c;
      float c_power[STAGES + 1];
      c_power[0] = 1.0f;
      for (int k = 1; k <= STAGES; ++k) c_power[k] = c_power[k - 1] * c;
      float* xl = left + chunk;
      float* xr = right + chunk;
      for (int i = from; i < to; ++i) {
        // Every stage output is c^k u plus what the stages' states contribute (p_k), so the
        // chain from one frame's output to the next frame's input is two steps, not seven.
        std::array<Lanes, STAGES> p;
        p[0] = s[0];
        for (size_t k = 1; k < STAGES; ++k) p[k] = c * p[k - 1] + s[k];
        const Lanes x = {xl[i], xr[i], 0.0f, 0.0f};
        const Lanes u = x + fb[i] * last;
        Lanes before = u;
        for (size_t k = 0; k < STAGES; ++k) {
          // (c + z^-1) / (1 + c z^-1)
          const Lanes y = c_power[k + 1] * u + p[k];
          s[k] = before - c * y;
          before = y;
        }
        last = before;
        const Lanes out = (x + dp[i] * before) * scale[i];
        xl[i] = out[0];
        xr[i] = out[1];
      }
    }
  }
  // Keep the oscillator on the unit circle despite rounding.
  const float norm = 1.0f / std::sqrt(lfo_sin * lfo_sin + lfo_cos * lfo_cos);
  lfo_sin_ = lfo_sin * norm;
  lfo_cos_ = lfo_cos * norm;
  // States that died away become exactly zero.
  for (Lanes& lane : s) lane = simd::vabs4(lane) < 1e-25f ? Lanes{} : lane;
  last = simd::vabs4(last) < 1e-25f ? Lanes{} : last;
  state_ = s;
  last_ = last;
}

}  // namespace tavrin::audio
