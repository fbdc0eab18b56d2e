#include "tools/sinc_table_maker/kernel_design.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/dsp/kaiser.h"
#include "platform/audio/engine/sinc_tables.h"

namespace sinc_maker {
namespace {

using tavrin::audio::bessel_i0;
using tavrin::audio::kaiser_beta;
using tavrin::audio::kaiser_window;
using tavrin::audio::lowpass_sinc;

constexpr double RATE = 44100.0;
constexpr double HIGHEST_CHECKED = 2.5;  // cycles per input frame; the side lobes only fall beyond
constexpr double CHECK_STEP = 0.0002;

// The frequency response of the continuous kernel (an ideal low-pass times a Kaiser window of
// half-width `half`): the window's spectrum integrated across the pass band. The spectrum has a
// closed form; its integral is tabulated once per window, so any cut-off costs two look-ups.
class KaiserResponse {
 public:
  KaiserResponse(double half, double beta) : half_(half), beta_(beta), i0_beta_(bessel_i0(beta)) {
    const int n = int((HIGHEST_CHECKED + 1.0) / STEP) + 2;
    integral_.resize(size_t(n));
    integral_[0] = 0.0;
    double at_a = spectrum(0.0);
    for (int i = 1; i < n; ++i) {  // Simpson's rule on each step
      const double at_b = spectrum(i * STEP);
      integral_[size_t(i)] = integral_[size_t(i - 1)] +
                             STEP / 6.0 * (at_a + 4.0 * spectrum((i - 0.5) * STEP) + at_b);
      at_a = at_b;
    }
  }

  // Gain at frequency u (cycles per input frame) of the kernel with this cut-off, 1 at 0 Hz.
  double gain(double u, double cutoff) const {
    return (integral(u + cutoff) - integral(u - cutoff)) / (2.0 * integral(cutoff));
  }

  // The largest gain from `from` on, in dB.
  double worst_db_from(double from, double cutoff) const {
    double worst = 0.0;
    for (double u = from; u < HIGHEST_CHECKED; u += CHECK_STEP)
      worst = std::max(worst, std::fabs(gain(u, cutoff)));
    return 20.0 * std::log10(worst + 1e-300);
  }
  // Whether the gain stays at or below `floor_db` from `from` on.
  bool holds_from(double from, double cutoff, double floor_db) const {
    const double floor = std::pow(10.0, floor_db / 20.0);
    for (double u = from; u < HIGHEST_CHECKED; u += CHECK_STEP)
      if (std::fabs(gain(u, cutoff)) > floor) return false;
    return true;
  }

 private:
  static constexpr double STEP = 1e-4;

  double spectrum(double f) const {
    double a = 2.0 * M_PI * f * half_;
    double q = beta_ * beta_ - a * a;
    double shape = q > 0   ? std::sinh(std::sqrt(q)) / std::sqrt(q)
                   : q < 0 ? std::sin(std::sqrt(-q)) / std::sqrt(-q)
                           : 1.0;
    return 2.0 * half_ * shape / i0_beta_;
  }
  double integral(double x) const {  // odd in x
    double p = std::fabs(x) / STEP;
    size_t i = size_t(p);
    double v = integral_[i] + (integral_[i + 1] - integral_[i]) * (p - double(i));
    return x < 0 ? -v : v;
  }

  double half_, beta_, i0_beta_;
  std::vector<double> integral_;
};

// Where a table serving rates up to `rate` must hold the floor for tones up to `tone` (cycles
// per input frame): their images start at 1 - tone; above rate 1, whatever the rate lifts past
// the heard Nyquist (from 0.5 / rate) folds back.
double stop_edge(double rate, double tone) {
  double edge = 1.0 - tone;
  if (0.5 / rate < tone) edge = std::min(edge, 0.5 / rate);
  return edge;
}

// The widest pass band a kernel of `taps` gets within the floors; cut-off 0 when none holds.
KernelDesign design_with_taps(double max_rate, int taps) {
  KernelDesign best;
  best.max_rate = max_rate;
  const double widen = std::max(1.0, best.max_rate);
  best.taps = taps;
  best.clean_stop = stop_edge(best.max_rate, CLEAN_TONE_HZ / RATE);
  best.high_stop = stop_edge(best.max_rate, HIGH_TONE_HZ / RATE);
  const double clean_limit = CLEAN_FLOOR_DB - DESIGN_MARGIN_DB;
  const double high_limit = HIGH_FLOOR_DB - DESIGN_MARGIN_DB;
  // A window narrower in frequency (lower beta) makes a steeper edge with higher side lobes; the
  // best trade depends on the table, so a few are tried.
  for (double attenuation = 90.0; attenuation <= 96.0; attenuation += 1.0) {
    const double beta = kaiser_beta(attenuation);
    const KaiserResponse response(best.taps / 2.0, beta);
    auto holds = [&](double cutoff) {
      return response.holds_from(best.clean_stop, cutoff, clean_limit) &&
             response.holds_from(best.high_stop, cutoff, high_limit);
    };
    double lo = 0.05, hi = 0.6;
    if (!holds(lo)) continue;
    for (int i = 0; i < 24; ++i) {
      double mid = (lo + hi) / 2.0;
      (holds(mid) ? lo : hi) = mid;
    }
    if (lo <= best.cutoff) continue;
    best.cutoff = lo;
    best.beta = beta;
    best.clean_worst_db = response.worst_db_from(best.clean_stop, lo);
    best.high_worst_db = response.worst_db_from(best.high_stop, lo);
    // Heard frequencies at the table's largest rate.
    best.flat_hz = best.half_hz = 0.0;
    for (double u = 0.0; best.half_hz == 0.0 && u < 0.6; u += 1e-4) {
      double db = 20.0 * std::log10(std::fabs(response.gain(u, lo)) + 1e-300);
      if (best.flat_hz == 0.0 && std::fabs(db) > 0.1) best.flat_hz = u * RATE * widen;
      if (db < -6.0) best.half_hz = u * RATE * widen;
    }
  }
  return best;
}

}  // namespace

KernelDesign design_table(int k) {
  using tavrin::audio::SINC_MAX_TAPS;
  using tavrin::audio::SINC_MIN_TAPS;
  const double max_rate = std::exp2(double(k) / tavrin::audio::SINC_RATE_STEPS);
  for (int taps = SINC_MIN_TAPS; taps <= SINC_MAX_TAPS; taps += 8) {
    KernelDesign design = design_with_taps(max_rate, taps);
    if (design.cutoff > 0.0 && design.flat_hz >= FLAT_TO_HZ) return design;
  }
  return KernelDesign{};
}

std::vector<double> kernel_phase(const KernelDesign& design, int p) {
  const int taps = design.taps;
  const double half = taps / 2.0;
  const double frac = double(p) / tavrin::audio::SINC_PHASES;
  std::vector<double> row(static_cast<size_t>(taps));
  double sum = 0.0;
  for (int j = 0; j < taps; ++j) {
    // Tap j reads input frame i - taps/2 + 1 + j for an output between i and i + 1.
    double t = j - taps / 2 + 1 - frac;
    row[size_t(j)] = lowpass_sinc(t, design.cutoff) * kaiser_window(t, half, design.beta);
    sum += row[size_t(j)];
  }
  for (double& r : row) r /= sum;
  return row;
}

}  // namespace sinc_maker
