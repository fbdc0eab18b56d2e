/*
 * Shifts a sound by way of its spectrum: a forward transform, the negative frequencies zeroed, an
 * inverse transform, then a rotation of each complex sample whose real part is the result.
 */
#include "tools/sample_synth/frequency_shift.h"

#include <complex>
#include <cstddef>

#include "tools/sample_synth/filters.h"

namespace tavrin::synth {
namespace {

using Complex = std::complex<double>;

// In-place radix-2 transform; the length must be a power of two. Only the inverse divides by n, so
// a forward and inverse pair restores the input.
void fft(std::vector<Complex>& a, bool inverse) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    // Swapping only when i < j exchanges each pair once; a second swap would undo it.
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const Complex step = std::polar(1.0, (inverse ? 2.0 : -2.0) * PI / double(len));
    for (size_t i = 0; i < n; i += len) {
      Complex w = 1.0;
      for (size_t k = 0; k < len / 2; ++k) {
        const Complex u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
  if (inverse)
    for (Complex& v : a) v /= double(n);
}

}  // namespace

std::vector<double> shift_frequency(const std::vector<double>& x, double hz) {
  // The analytic signal (negative frequencies removed) turned by a steady phasor. Twice the
  // length in zeros keeps the transform's wrap-around off the sound.
  size_t n = 1;
  while (n < 2 * x.size()) n <<= 1;
  std::vector<Complex> a(n, 0.0);
  for (size_t i = 0; i < x.size(); ++i) a[i] = x[i];
  fft(a, false);
  // Doubling makes up for the mirrored half removed below. Bins 0 and n/2 have no mirror and stay
  // as they are.
  for (size_t k = 1; k < n / 2; ++k) a[k] *= 2.0;
  for (size_t k = n / 2 + 1; k < n; ++k) a[k] = 0.0;
  fft(a, true);
  std::vector<double> y(x.size());
  const double w = 2.0 * PI * hz / SAMPLE_RATE;
  for (size_t i = 0; i < x.size(); ++i) y[i] = (a[i] * std::polar(1.0, w * double(i))).real();
  return y;
}

}  // namespace tavrin::synth
