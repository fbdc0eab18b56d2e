#pragma once

// Second-order sections (RBJ cookbook designs), transposed direct form II in double precision
// so low bands near 32 Hz keep their accuracy.

#include <cmath>

namespace tavrin::audio {

struct BiquadCoefficients {
  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

BiquadCoefficients rbj_peaking(double sample_rate, double frequency, double q, double gain_db);
BiquadCoefficients rbj_lowpass(double sample_rate, double frequency, double q);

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

}  // namespace tavrin::audio
