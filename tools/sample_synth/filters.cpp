/*
 * Works out the coefficients that the header's inline process methods run on, and draws the noise.
 * Each setter replaces coefficients only and leaves the filter's past samples alone, so a filter
 * set again keeps ringing from where it was.
 */
#include "tools/sample_synth/filters.h"

#include <cmath>
#include <complex>

namespace tavrin::synth {

uint64_t Noise::next_u64() {
  // splitmix64: tiny, fast and well distributed.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Noise::uniform() {
  // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the largest
  // result is still just under 1.
  return double(next_u64() >> 11) * (1.0 / 9007199254740992.0);
}
double Noise::bipolar() {
  return 2.0 * uniform() - 1.0;
}

void OnePole::set_cutoff(double hz, double sample_rate) {
  a_ = std::exp(-2.0 * PI * hz / sample_rate);
}

// w must be above zero, since the phase is divided by it. With c = 0 the filter is a plain
// one-sample delay: the phase is -w and the result is 1.
double AllPass1::phase_delay(double c, double w) {
  using C = std::complex<double>;
  C z1 = std::polar(1.0, -w);
  C h = (c + z1) / (1.0 + c * z1);
  double phase = std::arg(h);
  // The all-pass phase runs from 0 down to -pi over [0, pi]; unwrap the branch cut.
  if (phase > 0) phase -= 2.0 * PI;
  return -phase / w;
}

void Biquad::set(Kind kind, double hz, double q, double gain_db, double sample_rate) {
  double w0 = 2.0 * PI * hz / sample_rate;
  double cw = std::cos(w0), sw = std::sin(w0);
  double alpha = sw / (2.0 * q);
  // Half the gain in dB: the peak filter multiplies by a above and divides by a below, so its
  // centre gains a squared. For 8 dB, a is 1.585 and the centre rises 2.51 times.
  double a = std::pow(10.0, gain_db / 40.0);
  double b0, b1, b2, a0, a1, a2;
  switch (kind) {
    case Kind::LOW_PASS:
      b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Kind::HIGH_PASS:
      b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Kind::BAND_PASS:  // 0 dB peak gain
      b0 = alpha, b1 = 0, b2 = -alpha;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Kind::PEAK:
    default:
      b0 = 1 + alpha * a, b1 = -2 * cw, b2 = 1 - alpha * a;
      a0 = 1 + alpha / a, a1 = -2 * cw, a2 = 1 - alpha / a;
      break;
  }
  b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

void Resonator::set(double hz, double t60, double sample_rate) {
  // The pole radius that, multiplied in once per sample, reaches 0.001 (-60 dB) after t60 seconds;
  // t60 must be above zero.
  double r = std::pow(0.001, 1.0 / (t60 * sample_rate));
  double w = 2.0 * PI * hz / sample_rate;
  a1_ = 2.0 * r * std::cos(w);
  a2_ = r * r;
  // Normalise the peak: |H(e^jw)| = gain / |1 - a1 e^-jw + a2 e^-2jw| at the centre.
  std::complex<double> z1 = std::polar(1.0, -w);
  gain_ = std::abs(1.0 - a1_ * z1 + a2_ * z1 * z1);
}

DcBlocker::DcBlocker(double hz, double sample_rate) : r_(std::exp(-2.0 * PI * hz / sample_rate)) {}

}  // namespace tavrin::synth
