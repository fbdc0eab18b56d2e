#include "tools/sample_synth/plucked_string.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sample_synth/filters.h"
#include "tools/sample_synth/frequency_shift.h"

namespace tavrin::synth {
namespace {

constexpr int DISPERSION_STAGES = 4;
constexpr double MAX_LOOP_GAIN = 0.99999;
// The partial whose stretch the dispersion chain is fitted to.
constexpr int DISPERSION_FIT_PARTIAL = 8;
// Loss kernels tried, shortest first, as half-widths in samples.
constexpr std::array<int, 14> LOSS_HALF_WIDTHS = {1,  2,  3,  4,  6,  8,  12,
                                                  16, 24, 32, 48, 64, 96, 128};
// Good enough: every partial's T60 within this fraction of its law.
constexpr double LOSS_FIT_TOLERANCE = 0.02;
// A partial that keeps less than this per trip is gone in a few trips whatever the kernel does
// there; the fit only has to keep it small.
constexpr double DEAD_KEEP = 0.1;
// Taps spread over the width of a pluck or a pickup.
constexpr int CONTACT_TAPS = 7;
// Long enough for a band-passed snap to ring out (its band at a few kHz, a Q of a few).
constexpr double SNAP_RING_S = 0.003;

// Bisection for a monotonic function over [lo, hi].
template <typename F>
double solve(F f, double target, double lo, double hi, bool increasing) {
  for (int i = 0; i < 100; ++i) {
    double mid = 0.5 * (lo + hi);
    bool above = f(mid) > target;
    if (above == increasing)
      hi = mid;
    else
      lo = mid;
  }
  return 0.5 * (lo + hi);
}

// Response of a symmetric kernel h[0..2m] centred on h[m] (zero phase once its delay is
// removed), from its half h[m..2m].
double kernel_response(const std::vector<double>& half, double w) {
  double sum = half[0];
  for (size_t m = 1; m < half.size(); ++m) sum += 2.0 * half[m] * std::cos(w * double(m));
  return sum;
}

// Solves the symmetric positive system a x = b (n x n, row-major) by Cholesky.
std::vector<double> solve_symmetric(std::vector<double> a, std::vector<double> b) {
  const size_t n = b.size();
  for (size_t j = 0; j < n; ++j) {
    double d = a[j * n + j];
    for (size_t k = 0; k < j; ++k) d -= a[j * n + k] * a[j * n + k];
    d = std::sqrt(std::max(d, 1e-300));
    a[j * n + j] = d;
    for (size_t i = j + 1; i < n; ++i) {
      double s = a[i * n + j];
      for (size_t k = 0; k < j; ++k) s -= a[i * n + k] * a[j * n + k];
      a[i * n + j] = s / d;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    double s = b[i];
    for (size_t k = 0; k < i; ++k) s -= a[i * n + k] * b[k];
    b[i] = s / a[i * n + i];
  }
  for (size_t i = n; i-- > 0;) {
    double s = b[i];
    for (size_t k = i + 1; k < n; ++k) s -= a[k * n + i] * b[k];
    b[i] = s / a[i * n + i];
  }
  return b;
}

struct LossTarget {
  std::vector<double> w;       // radians per sample
  std::vector<double> gain;    // what one trip round the loop must keep at w
  std::vector<double> weight;  // so that errors count as fractions of each T60
};

// The loss kernel's half (centre first) fitted by weighted least squares to the target.
std::vector<double> fit_loss(const LossTarget& t, int half) {
  const size_t n = size_t(half) + 1;
  std::vector<double> ata(n * n, 0.0), atb(n, 0.0), row(n);
  for (size_t i = 0; i < t.w.size(); ++i) {
    row[0] = 1.0;
    for (size_t m = 1; m < n; ++m) row[m] = 2.0 * std::cos(t.w[i] * double(m));
    const double ww = t.weight[i] * t.weight[i];
    for (size_t r = 0; r < n; ++r) {
      atb[r] += ww * row[r] * t.gain[i];
      for (size_t c = 0; c < n; ++c) ata[r * n + c] += ww * row[r] * row[c];
    }
  }
  for (size_t r = 0; r < n; ++r) ata[r * n + r] *= 1.0 + 1e-12;
  return solve_symmetric(ata, atb);
}

// The worst fraction by which a fitted kernel misses the T60s of its target.
double fit_error(const std::vector<double>& half, const LossTarget& t) {
  double worst = 0.0;
  for (size_t i = 0; i < t.w.size(); ++i) {
    const double h = kernel_response(half, t.w[i]);
    if (t.gain[i] < DEAD_KEEP) {
      if (std::abs(h) > 2.0 * DEAD_KEEP) return 1e9;
      continue;
    }
    if (h <= 0.0) return 1e9;
    worst = std::max(worst, std::abs(std::log(h) / std::log(t.gain[i]) - 1.0));
  }
  return worst;
}

struct LoopDesign {
  int delay = 0;
  std::vector<double> loss_kernel{1.0};  // symmetric, so it delays every partial alike
  double dispersion = 0.0;
  double tuning = 0.0;
};

LoopDesign design_loop(const StringLoop& s) {
  LoopDesign d;
  const double period = SAMPLE_RATE / s.frequency;
  const double w0 = 2.0 * PI / period;

  // The loop runs f0 times a second, so a partial that must fall 60 dB in T60 keeps
  // 0.001^(1 / (f0 T60)) of itself per trip. The target is laid every half partial up to the
  // top, so the kernel also keeps to it between the partials.
  LossTarget target;
  for (double w = 0.5 * w0; w < PI; w += 0.5 * w0) {
    const double hz = w * SAMPLE_RATE / (2.0 * PI);
    const double keep = std::pow(0.001, 1.0 / (s.frequency * s.decay.t60(hz, s.frequency)));
    target.w.push_back(w);
    const double clamped = std::clamp(keep, 0.5 * DEAD_KEEP, MAX_LOOP_GAIN);
    target.gain.push_back(clamped);
    target.weight.push_back(1.0 / -std::log(clamped));
  }
  std::vector<double> best{target.gain.front()};
  double best_error = fit_error(best, target);
  for (int half : LOSS_HALF_WIDTHS) {
    if (half > int(period / 4)) break;
    std::vector<double> h = fit_loss(target, half);
    const double error = fit_error(h, target);
    if (error < best_error) best = h, best_error = error;
    if (best_error < LOSS_FIT_TOLERANCE) break;
  }
  // Never above one anywhere: the loop must not grow at any frequency.
  double top = 0.0;
  for (int i = 0; i <= 4096; ++i)
    top = std::max(top, std::abs(kernel_response(best, PI * i / 4096)));
  if (top > MAX_LOOP_GAIN)
    for (double& v : best) v *= MAX_LOOP_GAIN / top;
  const size_t half = best.size() - 1;
  d.loss_kernel.assign(2 * half + 1, 0.0);
  for (size_t m = 0; m <= half; ++m) d.loss_kernel[half + m] = d.loss_kernel[half - m] = best[m];

  double loop_delay = double(half);
  if (s.inharmonicity > 0) {
    // The chain delays low partials more than high ones, so the high ones come back early
    // and run sharp, as on a stiff string.
    const int k = DISPERSION_FIT_PARTIAL;
    const double stretch = std::sqrt(1.0 + s.inharmonicity * k * k);
    const double wanted = period * (1.0 - 1.0 / stretch) / DISPERSION_STAGES;
    auto spread = [&](double c) {
      return AllPass1::phase_delay(c, w0) - AllPass1::phase_delay(c, k * w0 * stretch);
    };
    d.dispersion = solve(spread, wanted, -0.95, 0.0, false);
    loop_delay += DISPERSION_STAGES * AllPass1::phase_delay(d.dispersion, w0);
  }

  // What is left goes to a whole delay line and a tuning all-pass of 0.6 to 1.6 samples.
  const double rest = period - loop_delay;
  d.delay = std::max(1, int(std::floor(rest - 0.6)));
  const double fraction = rest - d.delay;
  d.tuning =
      solve([&](double c) { return AllPass1::phase_delay(c, w0); }, fraction, -0.95, 0.95, false);
  return d;
}

// A raised-cosine push of unit area.
std::vector<double> push(double ms) {
  const int n = std::max(2, int(std::lround(ms * 1e-3 * SAMPLE_RATE)));
  std::vector<double> p(static_cast<size_t>(n));
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += p[size_t(i)] = 0.5 - 0.5 * std::cos(2.0 * PI * (i + 0.5) / n);
  for (double& v : p) v /= sum;
  return p;
}

// x at a fractional position, zero outside.
double at(const std::vector<double>& x, double position) {
  if (position < 0) return 0.0;
  const size_t i = size_t(position);
  const double f = position - double(i);
  const double a = i < x.size() ? x[i] : 0.0, b = i + 1 < x.size() ? x[i + 1] : 0.0;
  return a + f * (b - a);
}

// x minus its copies delayed across a contact of `width` around `position` (fractions of the
// string), weighted by a Hann bump: the comb of a point with a size.
std::vector<double> contact_comb(const std::vector<double>& x, double period, double position,
                                 double width, size_t length) {
  std::array<double, CONTACT_TAPS> delay{}, weight{};
  double sum = 0.0;
  for (int j = 0; j < CONTACT_TAPS; ++j) {
    const double u = (j + 0.5) / CONTACT_TAPS;
    delay[size_t(j)] = std::max(1.0, (position + (u - 0.5) * width) * period);
    sum += weight[size_t(j)] = 0.5 - 0.5 * std::cos(2.0 * PI * u);
  }
  std::vector<double> y(length, 0.0);
  for (size_t n = 0; n < length; ++n) {
    double before = 0.0;
    for (int j = 0; j < CONTACT_TAPS; ++j)
      before += weight[size_t(j)] * at(x, double(n) - delay[size_t(j)]);
    y[n] = (n < x.size() ? x[n] : 0.0) - before / sum;
  }
  return y;
}

}  // namespace

double DecayLaw::t60(double hz, double f0) const {
  const double k = hz / 1000.0, k0 = f0 / 1000.0;
  const double rate = 1.0 / t60_fundamental + per_khz * (k - k0) + per_khz2 * (k * k - k0 * k0);
  return 1.0 / std::max(rate, 1e-6);
}

DecayLaw DecayLaw::scaled(double factor) const {
  return {t60_fundamental * factor, per_khz / factor, per_khz2 / factor};
}

std::vector<double> pluck_excitation(const Pluck& pluck, double frequency) {
  const double period = SAMPLE_RATE / frequency;
  std::vector<double> e = push(pluck.pulse_ms);
  OnePole shape;
  shape.set_cutoff(std::min(0.45 * SAMPLE_RATE, pluck.rolloff_partial * frequency));
  e.resize(
      e.size() + size_t(5.0 * SAMPLE_RATE / (2.0 * PI * pluck.rolloff_partial * frequency)) + 1,
      0.0);
  for (double& v : e) v = shape.process(v) * (1.0 - pluck.snap_share);
  if (pluck.snap_share > 0) {
    // It comes at the end of the push.
    std::vector<double> snap = push(pluck.snap_ms);
    const size_t from =
        size_t(std::max(0.0, pluck.pulse_ms * 1e-3 * SAMPLE_RATE - double(snap.size())));
    if (pluck.snap_hz > 0) {
      // Two band-passes, and time for their ringing to die away.
      snap.resize(snap.size() + size_t(SNAP_RING_S * SAMPLE_RATE), 0.0);
      Biquad band1, band2;
      band1.set(Biquad::Kind::BAND_PASS, pluck.snap_hz, pluck.snap_q);
      band2.set(Biquad::Kind::BAND_PASS, pluck.snap_hz, pluck.snap_q);
      for (double& v : snap) v = band2.process(band1.process(v));
      e.resize(std::max(e.size(), from + snap.size()), 0.0);
    }
    for (size_t i = 0; i < snap.size(); ++i) e[from + i] += pluck.snap_share * snap[i];
  }
  // Plucking at a point weakens the partials that have a node near it.
  const size_t length = e.size() + size_t((pluck.position + pluck.width) * period) + 2;
  return contact_comb(e, period, pluck.position, pluck.width, length);
}

std::vector<double> flageolet_excitation(double frequency, const std::vector<double>& levels) {
  // Three periods under a Hann window: each partial gets its own level and no other's, and
  // there is nothing at DC to stall in the loop.
  const int length = int(std::lround(3.0 * SAMPLE_RATE / frequency));
  std::vector<double> e(size_t(length), 0.0);
  const double w = 2.0 * PI * frequency / SAMPLE_RATE;
  for (int n = 0; n < length; ++n) {
    const double window = 0.5 - 0.5 * std::cos(2.0 * PI * (n + 0.5) / length);
    double v = 0.0;
    for (size_t k = 0; k < levels.size(); ++k) v += levels[k] * std::sin(double(k + 1) * w * n);
    e[size_t(n)] = window * v * 0.25;
  }
  return e;
}

std::vector<double> ring_string(const StringLoop& loop, const std::vector<double>& excitation,
                                double seconds) {
  const LoopDesign d = design_loop(loop);
  const size_t frames = size_t(seconds * SAMPLE_RATE);
  std::vector<double> out(frames);
  std::vector<double> line(size_t(d.delay), 0.0);
  // The loss filter's recent inputs, newest first.
  const std::vector<double>& kernel = d.loss_kernel;
  std::vector<double> recent(kernel.size(), 0.0);
  size_t newest = 0;
  AllPass1 dispersion[DISPERSION_STAGES];
  for (auto& stage : dispersion) stage.set_coefficient(d.dispersion);
  AllPass1 tuning;
  tuning.set_coefficient(d.tuning);
  size_t at = 0;
  for (size_t n = 0; n < frames; ++n) {
    newest = newest == 0 ? recent.size() - 1 : newest - 1;
    recent[newest] = line[at];
    double v = 0.0;
    for (size_t i = 0, j = newest; i < kernel.size(); ++i, j = j + 1 == recent.size() ? 0 : j + 1)
      v += kernel[i] * recent[j];
    if (loop.inharmonicity > 0)
      for (auto& stage : dispersion) v = stage.process(v);
    v = tuning.process(v);
    double y = (n < excitation.size() ? excitation[n] : 0.0) + v;
    line[at] = y;
    if (++at == line.size()) at = 0;
    out[n] = y;
  }
  return out;
}

std::vector<double> ring_two_planes(const StringLoop& loop, const std::vector<double>& excitation,
                                    double seconds, const SecondPlane& plane) {
  std::vector<double> x = ring_string(loop, excitation, seconds);
  StringLoop other = loop;
  other.decay = loop.decay.scaled(plane.t60_scale);
  const std::vector<double> y =
      shift_frequency(ring_string(other, excitation, seconds), plane.offset_hz);
  for (size_t n = 0; n < x.size(); ++n) x[n] = (1.0 - plane.share) * x[n] + plane.share * y[n];
  return x;
}

void apply_pickup(std::vector<double>& x, double frequency, double position, double width) {
  x = contact_comb(x, SAMPLE_RATE / frequency, position, width, x.size());
}

}  // namespace tavrin::synth
