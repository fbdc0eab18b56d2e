/*
 * Turns the louder of the two channels into a per-frame gain and multiplies both channels by it.
 * Each chunk of up to 64 frames goes through three passes: the wanted reduction in dB, eight
 * frames at a time; attack and release smoothing, frame by frame because each value depends on the
 * one before; then conversion to gain, again in eights. The smoothed reduction carries over from
 * chunk to chunk, and from call to call in reduction_db_.
 */
#include "platform/audio/effects/compressor.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/audio/dsp/decibels.h"
#include "platform/audio/dsp/dsp_math.h"
#include "platform/audio/dsp/simd.h"

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"threshold_db", -60.0f, 0.0f, 0.0f, "dB"},   {"ratio", 1.0f, 48.0f, 4.0f, ""},
    {"gain_db", -20.0f, 20.0f, 0.0f, "dB"},       {"attack_us", 20.0f, 2000.0f, 20.0f, "\xC2\xB5s"},
    {"release_ms", 20.0f, 2000.0f, 250.0f, "ms"}, {"mix", 0.0f, 1.0f, 1.0f, ""},
};
}

static_assert(std::size(PARAMS) == Compressor::PARAM_COUNT);

Compressor::Compressor() : EffectBase("Compressor", PARAMS) {}

// Make-up gain glides as a linear factor, so 0 dB is held as 1; the other parameters keep their
// own units.
float Compressor::to_internal(int index, float value) const {
  return index == GAIN_DB ? db_to_gain(value) : value;
}

void Compressor::render(float* left, float* right, int frames) {
  render_block(left, right, frames);
}

TAVRIN_WIDE_KERNEL void Compressor::render_block(float* left, float* right, int frames) {
  using simd::F8;
  const float threshold_db = param(THRESHOLD_DB).advance(frames);
  // The minimum ratio of 1 gives slope 0, no reduction; ratio 4 gives 0.75, so a level 12 dB over
  // the threshold asks for 9 dB.
  const float slope = 1.0f - 1.0f / param(RATIO).advance(frames);  // dB of reduction per dB above
  const float attack = std::exp(-1.0f / (param(ATTACK_US).advance(frames) * 1e-6f * sample_rate_));
  const float release =
      std::exp(-1.0f / (param(RELEASE_MS).advance(frames) * 1e-3f * sample_rate_));
  const F8 threshold_gain = simd::splat<F8>(db_to_gain(threshold_db));
  const float threshold_log2 = threshold_db * 0.166096405f;
  // Reduction in dB from the level in log2 units.
  const float db_slope = 6.02059991f * slope;
  BlockSmoother makeup(param(GAIN_DB));
  BlockSmoother mix(param(MIX));
  constexpr int CHUNK = 64;
  alignas(32) float wanted[CHUNK + 8], reduction[CHUNK + 8], gain[CHUNK + 8], wet[CHUNK + 8];
  float y = reduction_db_;
  for (int start = 0; start < frames; start += CHUNK) {
    const int n = std::min(CHUNK, frames - start);
    float* l = left + start;
    float* r = right + start;
    const int blocks = (n + 7) / 8;
    // The reduction each frame asks for: (level - T)(1 - 1/R) dB above the threshold.
    bool any_above = false;
    for (int b = 0; b < blocks; ++b) {
      const int i = 8 * b;
      F8 level{};
      if (i + 8 <= n) {
        level = simd::vmax(simd::vabs(simd::load<F8>(l + i)), simd::vabs(simd::load<F8>(r + i)));
      } else {
        // A short last block is read frame by frame, since a full load would run past the n frames
        // left; its spare lanes stay 0 and ask for no reduction.
        for (int j = 0; j < n - i; ++j) level[j] = std::max(std::abs(l[i + j]), std::abs(r[i + j]));
      }
      const auto above = level > threshold_gain;
      if (!simd::any(above)) {
        simd::store(wanted + i, F8{});
        continue;
      }
      any_above = true;
      const F8 over = (simd::log2(level) - threshold_log2) * db_slope;
      simd::store(wanted + i, above ? over : F8{});
    }
    // Filled before the shortcut below, so both glides advance on quiet chunks too.
    makeup.fill(gain, n);
    mix.fill(wet, n);
    std::fill(gain + n, gain + 8 * blocks, 1.0f);
    if (!any_above && y == 0.0f) {
      // Nothing to reduce: the make-up gain and mix alone.
      for (int i = 0; i < n; ++i) {
        const float k = wet[i] * gain[i] + (1.0f - wet[i]);
        l[i] *= k;
        r[i] *= k;
      }
      continue;
    }
    // Attack while the wanted reduction is above the present one, release otherwise.
    const float attack_rest = 1.0f - attack, release_rest = 1.0f - release;
    for (int i = 0; i < n; ++i) {
      const float w = wanted[i];
      const float rising = y * attack + w * attack_rest;
      const float falling = y * release + w * release_rest;
      y = w > y ? rising : falling;
      reduction[i] = y;
    }
    for (int i = n; i < 8 * blocks; ++i) reduction[i] = 0.0f;
    for (int b = 0; b < blocks; ++b) {
      const int i = 8 * b;
      const F8 down = simd::load<F8>(reduction + i);
      // 2^(-dB / 6.02): a reduction of 6.02 dB halves the signal.
      const F8 g = down > 1e-6f ? simd::exp2(down * -0.166096405f) : simd::splat<F8>(1.0f);
      simd::store(gain + i, g * simd::load<F8>(gain + i));
    }
    for (int i = 0; i < n; ++i) {
      const float k = wet[i] * gain[i] + (1.0f - wet[i]);
      l[i] *= k;
      r[i] *= k;
    }
  }
  // Release only creeps towards zero; making a tiny remainder exactly zero lets the y == 0
  // shortcut apply again.
  settle(y);
  reduction_db_ = y;
}

}  // namespace tavrin::audio
