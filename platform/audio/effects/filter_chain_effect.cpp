/*
 * Runs a stereo block through a fixed series of second-order filter sections, left and right in
 * two lanes of one vector. prepare() turns the design into coefficients for the sample rate and
 * clears the states; process() works on local copies of both and writes the states back at the
 * end. Once the states are at rest, a silent block returns untouched.
 */
#include "platform/audio/effects/filter_chain_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/dsp/denormal_guard.h"

namespace tavrin::audio {

namespace {

// Far below anything audible.
constexpr float AT_REST = 1e-20f;

bool silent(const float* x, int frames) {
  for (int n = 0; n < frames; ++n)
    if (x[n] != 0.0f) return false;
  return true;
}

}  // namespace

// Until this has run, count_ is 0 and process() leaves the sound as it is.
void FilterChainEffect::prepare(float sample_rate, int) {
  const double rate = sample_rate > 0.0f ? double(sample_rate) : 44100.0;
  count_ = std::clamp(design_.count, 0, MAX_FILTER_SECTIONS);
  for (int i = 0; i < count_; ++i)
    c_[size_t(i)] = design_filter_section(design_.sections[size_t(i)], rate);
  reset();
}

void FilterChainEffect::reset() {
  z_.fill(simd::F4{});
  at_rest_ = true;
}

void FilterChainEffect::process(float* left, float* right, int frames) {
  using simd::F4;
  if (frames <= 0 || count_ == 0) return;
  // A colour bus that nothing plays into costs a look at its silence.
  if (at_rest_ && silent(left, frames) && silent(right, frames)) return;
  const DenormalGuard guard;
  F4 b0[MAX_FILTER_SECTIONS], b1[MAX_FILTER_SECTIONS], b2[MAX_FILTER_SECTIONS],
      a1[MAX_FILTER_SECTIONS], a2[MAX_FILTER_SECTIONS], z0[MAX_FILTER_SECTIONS],
      z1[MAX_FILTER_SECTIONS];
  for (int i = 0; i < count_; ++i) {
    const SectionCoefficients& c = c_[size_t(i)];
    b0[i] = simd::splat<F4>(c.b0);
    b1[i] = simd::splat<F4>(c.b1);
    b2[i] = simd::splat<F4>(c.b2);
    a1[i] = simd::splat<F4>(c.a1);
    a2[i] = simd::splat<F4>(c.a2);
    z0[i] = z_[size_t(2 * i)];
    z1[i] = z_[size_t(2 * i + 1)];
  }
  for (int n = 0; n < frames; ++n) {
    F4 x = {left[n], right[n], 0.0f, 0.0f};
    for (int i = 0; i < count_; ++i) {
      // Transposed direct form II: z0 has to take the old z1 before the next line overwrites it.
      const F4 y = b0[i] * x + z0[i];
      z0[i] = b1[i] * x - a1[i] * y + z1[i];
      z1[i] = b2[i] * x - a2[i] * y;
      x = y;
    }
    left[n] = x[0];
    right[n] = x[1];
  }
  // States below AT_REST become exact zeros; a single larger one keeps the effect awake, so a tail
  // rings out through silent input.
  bool rest = true;
  for (int i = 0; i < count_; ++i) {
    for (F4* z : {&z0[i], &z1[i]}) {
      for (int lane = 0; lane < 2; ++lane) {
        if (std::abs((*z)[lane]) < AT_REST)
          (*z)[lane] = 0.0f;
        else
          rest = false;
      }
    }
    z_[size_t(2 * i)] = z0[i];
    z_[size_t(2 * i + 1)] = z1[i];
  }
  at_rest_ = rest;
}

}  // namespace tavrin::audio
