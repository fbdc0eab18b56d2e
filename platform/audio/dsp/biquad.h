#pragma once

// Second-order sections (RBJ cookbook designs), transposed direct form II in double precision
// so low bands near 32 Hz keep their accuracy. Coefficients are made on any thread; the states
// run on the audio thread.

#include <cmath>

#include "platform/audio/dsp/simd.h"

namespace tavrin::audio {

struct BiquadCoefficients {
  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

BiquadCoefficients rbj_peaking(double sample_rate, double frequency, double q, double gain_db);
BiquadCoefficients rbj_lowpass(double sample_rate, double frequency, double q);
BiquadCoefficients rbj_highpass(double sample_rate, double frequency, double q);

struct BiquadState {
  double s1 = 0.0, s2 = 0.0;

  float process(const BiquadCoefficients& c, float input) {
    return static_cast<float>(process(c, double{input}));
  }
  // Sections in series stay in double between them.
  double process(const BiquadCoefficients& c, double x) {
    const double y = c.b0 * x + s1;
    s1 = c.b1 * x - c.a1 * y + s2;
    s2 = c.b2 * x - c.a2 * y;
    return y;
  }
  void clear() { s1 = s2 = 0.0; }
  // Once per block: a state that has died away becomes exactly zero (so a flat band can be
  // skipped again, and no denormals follow on processors without a flush-to-zero mode).
  void settle() {
    if (std::abs(s1) < 1e-25 && std::abs(s2) < 1e-25) s1 = s2 = 0.0;
  }
};

// One section for both channels at once, left and right in the two lanes of a vector, held in
// registers while a run of frames lasts.
struct StereoBiquad {
  simd::D2 b0, b1, b2, a1, a2, s1, s2;

  void load(const BiquadCoefficients& c, const BiquadState& left, const BiquadState& right) {
    b0 = simd::D2{} + c.b0;
    b1 = simd::D2{} + c.b1;
    b2 = simd::D2{} + c.b2;
    a1 = simd::D2{} + c.a1;
    a2 = simd::D2{} + c.a2;
    s1 = simd::D2{left.s1, right.s1};
    s2 = simd::D2{left.s2, right.s2};
  }
  simd::D2 process(const simd::D2& x) {
    const simd::D2 y = b0 * x + s1;
    s1 = (b1 * x + s2) - a1 * y;  // y last: the only term on the recursion's path
    s2 = b2 * x - a2 * y;
    return y;
  }
  void save(BiquadState& left, BiquadState& right) const {
    left.s1 = s1[0];
    right.s1 = s1[1];
    left.s2 = s2[0];
    right.s2 = s2[1];
  }
};

}  // namespace tavrin::audio
