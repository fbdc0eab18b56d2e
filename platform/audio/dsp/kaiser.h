#pragma once

// Kaiser-windowed sinc: the prototype of the playback interpolator (designed by the build's
// table maker) and of the octave-down filters. Never on the audio thread.

#include <cmath>

namespace tavrin::audio {

// Modified Bessel function of the first kind, order 0 (power series).
inline double bessel_i0(double x) {
  double sum = 1.0, term = 1.0, half = x / 2.0;
  for (int k = 1; k < 64; ++k) {
    term *= (half / k) * (half / k);
    sum += term;
    if (term < sum * 1e-17) break;
  }
  return sum;
}

// Kaiser's beta for a stop band `attenuation_db` below the pass band.
inline double kaiser_beta(double attenuation_db) {
  if (attenuation_db > 50.0) return 0.1102 * (attenuation_db - 8.7);
  if (attenuation_db >= 21.0)
    return 0.5842 * std::pow(attenuation_db - 21.0, 0.4) + 0.07886 * (attenuation_db - 21.0);
  return 0.0;
}

// Window value at t in [-half_width, half_width]; 0 outside.
inline double kaiser_window(double t, double half_width, double beta) {
  double u = t / half_width;
  if (u <= -1.0 || u >= 1.0) return 0.0;
  return bessel_i0(beta * std::sqrt(1.0 - u * u)) / bessel_i0(beta);
}

// Ideal low-pass impulse response with cut-off `fc` (cycles per sample, 0..0.5).
inline double lowpass_sinc(double t, double fc) {
  if (t == 0.0) return 2.0 * fc;
  double x = 2.0 * M_PI * fc * t;
  return std::sin(x) / (M_PI * t);
}

}  // namespace tavrin::audio
