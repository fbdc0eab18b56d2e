#include "tools/sample_synth/oversampler.h"

#include <cmath>

#include "tools/sample_synth/filters.h"

namespace tavrin::synth {
namespace {

constexpr int TAPS_PER_PHASE = 32;
constexpr int TAPS = TAPS_PER_PHASE * OVERSAMPLING;

// Blackman-Harris windowed sinc, passing up to about 19.5 kHz of the base rate.
const std::vector<double>& kernel() {
  static const std::vector<double> h = [] {
    std::vector<double> k(TAPS);
    const double cutoff = 0.44 / OVERSAMPLING;  // cycles per fast sample
    const double centre = (TAPS - 1) / 2.0;
    double sum = 0.0;
    for (int i = 0; i < TAPS; ++i) {
      double t = i - centre;
      double sinc = t == 0 ? 2.0 * cutoff : std::sin(2.0 * PI * cutoff * t) / (PI * t);
      double u = 2.0 * PI * i / (TAPS - 1);
      double w =
          0.35875 - 0.48829 * std::cos(u) + 0.14128 * std::cos(2 * u) - 0.01168 * std::cos(3 * u);
      k[i] = sinc * w;
      sum += k[i];
    }
    for (double& v : k) v /= sum;
    return k;
  }();
  return h;
}

// Both filters delay by (TAPS - 1) / 2 fast samples; dropping that many keeps the fast signal
// aligned with the slow one, so the amp adds no latency to the note.
constexpr int GROUP_DELAY = (TAPS - 1) / 2;

}  // namespace

std::vector<double> upsample(const std::vector<double>& x) {
  const auto& h = kernel();
  const size_t fast_frames = x.size() * OVERSAMPLING;
  std::vector<double> y(fast_frames, 0.0);
  for (size_t m = 0; m < fast_frames; ++m) {
    // y[m] = L * sum_j h[j] s[m + delay - j], where s holds x at multiples of L and zeros between.
    const long target = long(m) + GROUP_DELAY;
    double acc = 0.0;
    int j = int(target % OVERSAMPLING);
    for (; j < TAPS; j += OVERSAMPLING) {
      long src = (target - j) / OVERSAMPLING;
      if (src < 0) break;
      if (size_t(src) < x.size()) acc += h[j] * x[src];
    }
    y[m] = acc * OVERSAMPLING;
  }
  return y;
}

std::vector<double> downsample(const std::vector<double>& fast, size_t frames) {
  const auto& h = kernel();
  std::vector<double> y(frames, 0.0);
  for (size_t n = 0; n < frames; ++n) {
    const long centre = long(n) * OVERSAMPLING + GROUP_DELAY;
    double acc = 0.0;
    for (int j = 0; j < TAPS; ++j) {
      long src = centre - j;
      if (src >= 0 && size_t(src) < fast.size()) acc += h[j] * fast[src];
    }
    y[n] = acc;
  }
  return y;
}

}  // namespace tavrin::synth
