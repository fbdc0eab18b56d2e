/*
 * Designs the sections in double, narrows them to float once in set(), and lets settle() retire
 * the state that process() leaves behind, two values per section.
 */
#include "platform/audio/dsp/filter_chain.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/dsp/biquad.h"

namespace tavrin::audio {

namespace {

// Far below anything audible, and above the range where single precision turns denormal.
constexpr float AT_REST = 1e-20f;

}  // namespace

SectionCoefficients design_filter_section(const FilterSection& s, double sample_rate) {
  BiquadCoefficients c;
  switch (s.shape) {
    case FilterShape::LOW_PASS:
      c = rbj_lowpass(sample_rate, s.hz, s.q);
      break;
    case FilterShape::HIGH_PASS:
      c = rbj_highpass(sample_rate, s.hz, s.q);
      break;
    case FilterShape::PEAK:
    // An unknown shape is designed as a peak.
    default:
      c = rbj_peaking(sample_rate, s.hz, s.q, s.gain_db);
      break;
  }
  return {float(c.b0), float(c.b1), float(c.b2), float(c.a1), float(c.a2)};
}

void FilterChain::set(const FilterChainDesign& design, double sample_rate) {
  // A count of 9 keeps the first 6 sections; a negative one gives an empty chain.
  count_ = std::clamp(design.count, 0, MAX_FILTER_SECTIONS);
  for (int i = 0; i < count_; ++i)
    c_[size_t(i)] = design_filter_section(design.sections[size_t(i)], sample_rate);
  reset();
}

// The loop goes on past a live value, so each small one is still zeroed; an empty chain is at
// rest.
bool FilterChain::settle() {
  bool at_rest = true;
  for (int i = 0; i < 2 * count_; ++i) {
    float& z = z_[size_t(i)];
    if (std::abs(z) < AT_REST)
      z = 0.0f;
    else
      at_rest = false;
  }
  return at_rest;
}

}  // namespace tavrin::audio
