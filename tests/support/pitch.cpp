#include "tests/support/pitch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavrin::test {

double yin_pitch(std::span<const float> x, const YinOptions& o) {
  const int tau_min = std::max(2, int(std::floor(o.sample_rate / o.max_hz)));
  const int tau_max = int(std::ceil(o.sample_rate / o.min_hz));
  const int w = o.window;
  if (int(x.size()) < w + tau_max + 2) return 0.0;

  // d(tau) = sum (x_j - x_{j+tau})^2 and its cumulative-mean normalisation d'.
  std::vector<double> d(tau_max + 2, 0.0), dn(tau_max + 2, 1.0);
  for (int tau = 1; tau <= tau_max + 1; ++tau) {
    double sum = 0.0;
    for (int j = 0; j < w; ++j) {
      double diff = double(x[j]) - double(x[j + tau]);
      sum += diff * diff;
    }
    d[tau] = sum;
  }
  double running = 0.0;
  for (int tau = 1; tau <= tau_max + 1; ++tau) {
    running += d[tau];
    dn[tau] = running > 0 ? d[tau] * tau / running : 1.0;
  }

  // The first dip below the threshold, walked down to its minimum; else the deepest dip.
  int best = -1;
  for (int tau = tau_min; tau <= tau_max; ++tau) {
    if (dn[tau] < o.threshold) {
      while (tau + 1 <= tau_max && dn[tau + 1] < dn[tau]) ++tau;
      best = tau;
      break;
    }
  }
  if (best < 0) {
    best = int(std::min_element(dn.begin() + tau_min, dn.begin() + tau_max + 1) - dn.begin());
    if (dn[best] > 0.5) return 0.0;  // nothing periodic here
  }

  // Parabolic interpolation on the raw difference, which is smoother than d' near the dip.
  double shift = 0.0;
  if (best > 1 && best < tau_max + 1) {
    double a = d[best - 1], b = d[best], c = d[best + 1];
    double denom = a - 2.0 * b + c;
    if (denom > 0) shift = std::clamp(0.5 * (a - c) / denom, -1.0, 1.0);
  }
  return o.sample_rate / (best + shift);
}

double median_pitch(std::span<const float> x, int hop, const YinOptions& o) {
  std::vector<double> reads;
  const size_t need = size_t(o.window) + size_t(std::ceil(o.sample_rate / o.min_hz)) + 2;
  for (size_t start = 0; start + need <= x.size(); start += size_t(hop)) {
    double f = yin_pitch(x.subspan(start), o);
    if (f > 0) reads.push_back(f);
  }
  if (reads.empty()) return 0.0;
  std::sort(reads.begin(), reads.end());
  size_t mid = reads.size() / 2;
  return reads.size() % 2 ? reads[mid] : 0.5 * (reads[mid - 1] + reads[mid]);
}

double cents_between(double f, double reference) {
  return 1200.0 * std::log2(f / reference);
}

}  // namespace tavrin::test
