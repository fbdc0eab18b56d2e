/*
 * Turns a sound into a colour picture in two passes. The first cuts one windowed frame per column,
 * transforms it in place and stores the strongest bin of each row's band as a level in dB. Colours
 * are relative to the loudest cell, which is known only once every column is done, so the second
 * pass maps levels to pixels.
 */
#include "tools/sonograms/sonogram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>

namespace tavrin::tools {

namespace {

constexpr int WINDOW = 4096;
constexpr double RATE = 44100.0;

// Works in place and needs a power-of-two length. The first loop puts the input in bit-reversed
// order (for 8 values, index 1 swaps with 4 and 3 with 6), which lets the second loop merge ever
// longer halves without a scratch buffer.
void fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    // Swapping only when i < j handles each pair once; otherwise the second visit would undo the
    // first.
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2.0 * std::numbers::pi / double(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1.0;
      for (size_t k = 0; k < len / 2; ++k, wk *= w) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// Black through violet and red to a pale yellow.
std::array<uint8_t, 3> colour(double t) {
  static constexpr double STOPS[][3] = {{0, 0, 4},     {60, 15, 110},  {160, 40, 100},
                                        {230, 90, 40}, {250, 190, 40}, {252, 255, 200}};
  constexpr int LAST = int(std::size(STOPS)) - 1;
  const double at = std::clamp(t, 0.0, 1.0) * LAST;
  // At t = 1, `at` is 5; holding i at 4 gives f = 1, so the last stop is reached without reading
  // past the table.
  const int i = std::min(int(at), LAST - 1);
  const double f = at - i;
  std::array<uint8_t, 3> c{};
  for (int k = 0; k < 3; ++k)
    c[size_t(k)] = uint8_t(std::lround(STOPS[i][k] + f * (STOPS[i + 1][k] - STOPS[i][k])));
  return c;
}

}  // namespace

Picture spectrogram(std::span<const float> x, const SpectrogramStyle& s) {
  // Level in dB per column and row: the strongest bin within each row's band.
  std::vector<double> db(size_t(s.width) * size_t(s.height), -300.0);
  std::vector<std::complex<double>> frame(WINDOW);
  const double hop = double(x.size()) / s.width;
  for (int col = 0; col < s.width; ++col) {
    const long centre = long(hop * (col + 0.5));
    for (int i = 0; i < WINDOW; ++i) {
      const long at = centre - WINDOW / 2 + i;
      const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (WINDOW - 1));
      // Frames near either end reach outside the sound; those places count as silence.
      frame[size_t(i)] = at >= 0 && at < long(x.size()) ? w * x[size_t(at)] : 0.0;
    }
    fft(frame);
    for (int row = 0; row < s.height; ++row) {
      auto hz = [&](double r) { return s.low_hz * std::pow(s.high_hz / s.low_hz, r / s.height); };
      // Bins are about 10.8 Hz apart. With the default style, row 0 spans 40 to 41.9 Hz, or bins
      // 3.7 to 3.9, and is widened to bins 3 and 4, so narrow low rows still have a bin to read.
      const int lo = int(std::floor(hz(row) * WINDOW / RATE));
      const int hi = std::max(lo, int(std::ceil(hz(row + 1) * WINDOW / RATE)));
      double peak = 0.0;
      for (int b = lo; b <= hi && b < WINDOW / 2; ++b)
        peak = std::max(peak, std::abs(frame[size_t(b)]));
      // The small term keeps the logarithm finite when a band is silent.
      db[size_t(row) * s.width + col] = 20.0 * std::log10(peak + 1e-12);
    }
  }
  const double top = *std::max_element(db.begin(), db.end());
  Picture p{s.width, s.height, std::vector<uint8_t>(size_t(s.width) * s.height * 3)};
  for (int row = 0; row < s.height; ++row)
    for (int col = 0; col < s.width; ++col) {
      // Low frequencies at the bottom.
      const double level = db[size_t(row) * s.width + col] - top;
      // With a range of 90 dB, a cell 45 dB under the top gets 0.5, the middle of the colour
      // scale.
      const auto c = colour(1.0 + level / s.range_db);
      uint8_t* px = &p.rgb[(size_t(s.height - 1 - row) * s.width + col) * 3];
      px[0] = c[0];
      px[1] = c[1];
      px[2] = c[2];
    }
  return p;
}

}  // namespace tavrin::tools
