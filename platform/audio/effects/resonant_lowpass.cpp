/*
 * Low-pass filters stereo blocks at one of four slopes, using an optional one-pole filter followed
 * by up to two biquads, then applies the gain. Each of the two Stage objects holds a complete
 * filter, and normally one of them runs. When the rounded slope parameter changes, render_block()
 * clears and configures the other, makes it active and crossfades over the ramp time. The
 * crossfade uses the scalar process(), other runs the vector run(); both work on the same stored
 * states, so one can continue where the other stopped.
 */
#include "platform/audio/effects/resonant_lowpass.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "platform/audio/dsp/dsp_math.h"
#include "platform/audio/dsp/simd.h"

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"cutoff_hz", 1.0f, 20500.0f, 2000.0f, "Hz"},
    {"resonance", 0.0f, 1.0f, 0.5f, ""},
    {"gain", 0.0f, 4.0f, 1.0f, ""},
    {"slope", 0.0f, 3.0f, 0.0f, ""},
};

// Butterworth section Qs; the last section of each list carries the resonance.
constexpr double Q_12[] = {0.70710678};
constexpr double Q_18[] = {1.0};
constexpr double Q_24[] = {0.54119610, 1.30656296};
// Full resonance multiplies the resonant section's Q by ten (about +20 dB at the cutoff).
constexpr double RESONANCE_Q_SPAN = 10.0;
}  // namespace

static_assert(std::size(PARAMS) == ResonantLowpass::PARAM_COUNT);

ResonantLowpass::ResonantLowpass() : EffectBase("Filter", PARAMS) {}

float ResonantLowpass::to_internal(int index, float value) const {
  // The cutoff glides in octaves so a sweep sounds even.
  return index == CUTOFF_HZ ? std::log2(value) : value;
}

// Rounds to the nearest slope, so 1.6 selects 2. Reading the target instead of the gliding value
// avoids switching through the slopes in between.
int ResonantLowpass::target_slope() const {
  return std::clamp(static_cast<int>(std::lround(param(SLOPE).target())), 0, 3);
}

void ResonantLowpass::Stage::configure(int new_slope, double sample_rate, double cutoff,
                                       double resonance) {
  // The cutoff is compared and stored as requested, before the clamp below, so a request beyond
  // the limit still matches next time and skips the tan and pow work.
  if (new_slope == slope && cutoff == configured_cutoff && resonance == configured_resonance)
    return;
  configured_cutoff = cutoff;
  configured_resonance = resonance;
  slope = new_slope;
  // Slope 0 is the pole alone (6 dB per octave), 1 a biquad (12), 2 the pole and a biquad (18), 3
  // two biquads (24). run() repeats this mapping at compile time, so both must change together.
  has_pole = slope == 0 || slope == 2;
  biquads = slope == 0 ? 0 : slope == 3 ? 2 : 1;
  // The tan below grows without bound towards half the sample rate. At 44100 Hz the cap is about
  // 20502 Hz, just above the parameter's maximum of 20500.
  cutoff = std::clamp(cutoff, 1.0, sample_rate * 0.4649);
  if (has_pole) {
    // Bilinear transform with the cutoff prewarped. The gain at DC is 2 * pole_b / (1 + pole_a) =
    // 1 for any k above zero.
    const double k = std::tan(std::numbers::pi * cutoff / sample_rate);
    pole_b = k / (1.0 + k);
    pole_a = (k - 1.0) / (k + 1.0);
  }
  // Slope 0 also lands on Q_24, but with no biquads the list is not read.
  const double* qs = slope == 1 ? Q_12 : slope == 2 ? Q_18 : Q_24;
  const double resonance_factor = std::pow(RESONANCE_Q_SPAN, resonance);
  for (int s = 0; s < biquads; ++s) {
    // At resonance 0.5 the factor is about 3.16, so slope 1 gets a Q of 0.7071 * 3.16 = 2.24; at 0
    // the Butterworth Q stays.
    const double q = s == biquads - 1 ? qs[s] * resonance_factor : qs[s];
    coefficients[static_cast<size_t>(s)] = rbj_lowpass(sample_rate, cutoff, q);
  }
}

// SLOPE must equal the slope the stage was configured for. Rounding to float between sections
// mirrors process(), whose x is a float.
template <int SLOPE>
[[gnu::always_inline]] inline void ResonantLowpass::Stage::run(float* left, float* right,
                                                               const float* gain, int from,
                                                               int to) {
  using simd::D2;
  constexpr bool POLE = SLOPE == 0 || SLOPE == 2;
  constexpr int BIQUADS = SLOPE == 0 ? 0 : SLOPE == 3 ? 2 : 1;
  const D2 pb = D2{} + pole_b, pa = D2{} + pole_a;
  D2 x1 = {pole_x1[0], pole_x1[1]}, y1 = {pole_y1[0], pole_y1[1]};
  StereoBiquad section[2];
  for (int k = 0; k < BIQUADS; ++k) {
    const size_t at = static_cast<size_t>(k);
    section[k].load(coefficients[at], state[0][at], state[1][at]);
  }
  for (int i = from; i < to; ++i) {
    D2 x = {left[i], right[i]};
    if constexpr (POLE) {
      const D2 y = pb * (x + x1) - pa * y1;
      x1 = x;
      y1 = y;
      // Sections hand each other float samples.
      x = __builtin_convertvector(__builtin_convertvector(y, simd::F2), D2);
    }
    for (int k = 0; k < BIQUADS; ++k)
      x = __builtin_convertvector(__builtin_convertvector(section[k].process(x), simd::F2), D2);
    left[i] = static_cast<float>(x[0]) * gain[i];
    right[i] = static_cast<float>(x[1]) * gain[i];
  }
  pole_x1 = {x1[0], x1[1]};
  pole_y1 = {y1[0], y1[1]};
  for (int k = 0; k < BIQUADS; ++k) {
    const size_t at = static_cast<size_t>(k);
    section[k].save(state[0][at], state[1][at]);
  }
}

void ResonantLowpass::Stage::clear() {
  for (auto& channel : state)
    for (auto& s : channel) s.clear();
  pole_x1 = {};
  pole_y1 = {};
}

float ResonantLowpass::Stage::process(int channel, float x) {
  const size_t c = static_cast<size_t>(channel);
  if (has_pole) {
    const double y = pole_b * (x + pole_x1[c]) - pole_a * pole_y1[c];
    pole_x1[c] = x;
    pole_y1[c] = y;
    x = static_cast<float>(y);
  }
  for (int s = 0; s < biquads; ++s)
    x = state[c][static_cast<size_t>(s)].process(coefficients[static_cast<size_t>(s)], x);
  return x;
}

void ResonantLowpass::Stage::settle() {
  for (auto& channel : state)
    for (auto& s : channel) s.settle();
  // The qualifier is needed: inside this member the bare name would find Stage::settle().
  for (double& y : pole_y1) audio::settle(y);
}

void ResonantLowpass::clear_state() {
  for (Stage& s : stages_) s.clear();
  fade_left_ = 0;
}

// Configures the active stage with the new slope directly, so the next render() sees no slope
// change and starts no crossfade.
void ResonantLowpass::on_snap() {
  fade_left_ = 0;
  stages_[static_cast<size_t>(active_)].configure(
      target_slope(), sample_rate_, std::exp2(param(CUTOFF_HZ).value()), param(RESONANCE).value());
}

void ResonantLowpass::render(float* left, float* right, int frames) {
  render_block(left, right, frames);
}

TAVRIN_WIDE_KERNEL void ResonantLowpass::render_block(float* left, float* right, int frames) {
  // A new slope fades in over the ramp time while the old one fades out.
  if (target_slope() != stages_[static_cast<size_t>(active_)].slope) {
    active_ = 1 - active_;
    Stage& incoming = stages_[static_cast<size_t>(active_)];
    // This stage may still hold states from when it was last active.
    incoming.clear();
    incoming.configure(target_slope(), sample_rate_, std::exp2(param(CUTOFF_HZ).value()),
                       param(RESONANCE).value());
    fade_left_ = ramp_frames();
  }
  Stage& now = stages_[static_cast<size_t>(active_)];
  Stage& old = stages_[static_cast<size_t>(1 - active_)];
  BlockSmoother gain(param(GAIN));
  const bool refresh_always = fade_left_ > 0;
  constexpr int CHUNK = 256;
  alignas(32) float gains[CHUNK];
  for (int start = 0; start < frames;) {
    BlockSmoother cutoff(param(CUTOFF_HZ));
    BlockSmoother resonance(param(RESONANCE));
    // Coefficients follow a glide every sub-block; settled, longer runs share them.
    const bool gliding = cutoff.ramping() || resonance.ramping() || fade_left_ > 0;
    const int n = std::min(gliding ? SUB_BLOCK : CHUNK, frames - start);
    // The first run of a block also passes through here, so a changed value is picked up without a
    // ramp; configure() returns early if nothing differs.
    if (cutoff.ramping() || resonance.ramping() || refresh_always || start == 0) {
      const double hz = std::exp2(cutoff.advance(n));
      const double res = resonance.advance(n);
      now.configure(now.slope, sample_rate_, hz, res);
      if (fade_left_ > 0) old.configure(old.slope, sample_rate_, hz, res);
    }
    gain.fill(gains, n);
    if (fade_left_ > 0) {
      for (int i = start; i < start + n; ++i) {
        float l = now.process(0, left[i]);
        float r = now.process(1, right[i]);
        // A fade can end inside a run: with 10 frames left and n = 16, the last six come from the
        // new filter alone.
        if (fade_left_ > 0) {
          // The old filter's weight. With a ramp of 4 frames it goes 1, 0.75, 0.5, 0.25, so the
          // first frame is still entirely the old sound.
          const float t = static_cast<float>(fade_left_) / static_cast<float>(ramp_frames());
          l += (old.process(0, left[i]) - l) * t;
          r += (old.process(1, right[i]) - r) * t;
          --fade_left_;
        }
        const float g = gains[i - start];
        left[i] = l * g;
        right[i] = r * g;
      }
    } else {
      float* l = left + start;
      float* r = right + start;
      switch (now.slope) {
        case 0:
          now.run<0>(l, r, gains, 0, n);
          break;
        case 1:
          now.run<1>(l, r, gains, 0, n);
          break;
        case 2:
          now.run<2>(l, r, gains, 0, n);
          break;
        default:
          now.run<3>(l, r, gains, 0, n);
          break;
      }
    }
    start += n;
  }
  for (Stage& s : stages_) s.settle();
}

}  // namespace tavrin::audio
