/*
 * Turns a frequency and Q into coefficients for one filter section, with a gain as well for the
 * peaking design. All are divided by a0, so the processing code needs no such term, and it
 * subtracts a1 and a2. Q must be above zero.
 */
#include "platform/audio/dsp/biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrin::audio {

namespace {

double clamp_frequency(double sample_rate, double frequency) {
  // Keeps w0 strictly between 0 and pi, where its sine is positive; at 44100 Hz the ceiling is
  // 21609 Hz.
  return std::clamp(frequency, 1e-3, sample_rate * 0.49);
}

}  // namespace

BiquadCoefficients rbj_peaking(double sample_rate, double frequency, double q, double gain_db) {
  // The square root of the linear gain, as the centre gain comes out as a * a: +6 dB gives 1.413,
  // squared about 1.995.
  const double a = std::pow(10.0, gain_db / 40.0);
  const double w0 = 2.0 * std::numbers::pi * clamp_frequency(sample_rate, frequency) / sample_rate;
  const double alpha = std::sin(w0) / (2.0 * q);
  const double cosw = std::cos(w0);
  const double a0 = 1.0 + alpha / a;
  // At 0 dB the numerator equals the denominator term by term, so the section is an exact
  // identity rather than a near one.
  BiquadCoefficients c;
  c.b0 = (1.0 + alpha * a) / a0;
  c.b1 = (-2.0 * cosw) / a0;
  c.b2 = (1.0 - alpha * a) / a0;
  c.a1 = (-2.0 * cosw) / a0;
  c.a2 = (1.0 - alpha / a) / a0;
  return c;
}

BiquadCoefficients rbj_lowpass(double sample_rate, double frequency, double q) {
  const double w0 = 2.0 * std::numbers::pi * clamp_frequency(sample_rate, frequency) / sample_rate;
  const double alpha = std::sin(w0) / (2.0 * q);
  const double cosw = std::cos(w0);
  const double a0 = 1.0 + alpha;
  BiquadCoefficients c;
  // The numerator sums to the denominator's sum at 0 Hz, so low frequencies pass at gain 1.
  c.b0 = (1.0 - cosw) * 0.5 / a0;
  c.b1 = (1.0 - cosw) / a0;
  c.b2 = c.b0;
  c.a1 = (-2.0 * cosw) / a0;
  c.a2 = (1.0 - alpha) / a0;
  return c;
}

BiquadCoefficients rbj_highpass(double sample_rate, double frequency, double q) {
  const double w0 = 2.0 * std::numbers::pi * clamp_frequency(sample_rate, frequency) / sample_rate;
  const double alpha = std::sin(w0) / (2.0 * q);
  const double cosw = std::cos(w0);
  const double a0 = 1.0 + alpha;
  BiquadCoefficients c;
  c.b0 = (1.0 + cosw) * 0.5 / a0;
  // b0 + b1 + b2 is zero, which blocks a constant offset.
  c.b1 = -(1.0 + cosw) / a0;
  c.b2 = c.b0;
  c.a1 = (-2.0 * cosw) / a0;
  c.a2 = (1.0 - alpha) / a0;
  return c;
}

}  // namespace tavrin::audio
