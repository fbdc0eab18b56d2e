#include "tools/sample_synth/plucked_string.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sample_synth/filters.h"

namespace tavrin::synth {
namespace {

constexpr int DISPERSION_STAGES = 4;
constexpr double MAX_LOOP_GAIN = 0.99999;
// The partial whose stretch the dispersion chain is fitted to.
constexpr int DISPERSION_FIT_PARTIAL = 8;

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

// Response of a symmetric kernel centred on its middle tap (zero phase once its delay is removed).
double kernel_response(const std::vector<double>& h, double w) {
  const int centre = int(h.size() / 2);
  double sum = 0.0;
  for (int n = 0; n < int(h.size()); ++n) sum += h[n] * std::cos(w * (n - centre));
  return sum;
}

struct LoopDesign {
  int delay = 0;
  double loss_gain = 1.0;
  std::vector<double> loss_kernel{1.0};  // symmetric, so it delays every partial alike
  double dispersion = 0.0;
  double tuning = 0.0;
};

LoopDesign design_loop(const StringLoop& s) {
  LoopDesign d;
  const double period = SAMPLE_RATE / s.frequency;
  const double w0 = 2.0 * PI / period;
  const double w1 = 2.0 * PI * s.high_hz / SAMPLE_RATE;

  // The loop runs f0 times a second, so a partial that must fall 60 dB in T60 loses
  // 0.001^(1 / (f0 T60)) per trip.
  const double g0 = std::pow(0.001, 1.0 / (s.frequency * s.t60_fundamental));
  const double g1 = std::pow(0.001, 1.0 / (s.frequency * s.t60_high));
  const double ratio = std::min(1.0, g1 / g0);

  // Loss = a blend of a pass-through and a Hann low-pass just wide enough to halve w1. Being
  // symmetric, it darkens the tone without detuning its partials against each other.
  double response0 = 1.0;
  if (ratio < 1.0) {
    const int widest = std::max(1, int(period / 4));
    std::vector<double> hann;
    for (int half = 1; half <= widest; ++half) {
      hann.assign(2 * half + 1, 0.0);
      double sum = 0.0;
      for (int n = 0; n <= 2 * half; ++n)
        sum += hann[n] = 0.5 - 0.5 * std::cos(2.0 * PI * (n + 1) / (2 * half + 2));
      for (double& v : hann) v /= sum;
      if (kernel_response(hann, w1) <= 0.5) break;
    }
    const double h0 = kernel_response(hann, w0), h1 = kernel_response(hann, w1);
    // The fundamental's own decay comes first: never darken so much that the loop would need
    // gain above one to keep it ringing.
    const double keeps_fundamental = (1.0 - g0 / MAX_LOOP_GAIN) / (1.0 - h0);
    const double blend = std::clamp((1.0 - ratio) / ((1.0 - h1) - ratio * (1.0 - h0)), 0.0,
                                    std::min(0.95, keeps_fundamental));
    d.loss_kernel = hann;
    for (double& v : d.loss_kernel) v *= blend;
    d.loss_kernel[hann.size() / 2] += 1.0 - blend;
    response0 = kernel_response(d.loss_kernel, w0);
  }
  d.loss_gain = std::min(g0 / response0, MAX_LOOP_GAIN);

  double loop_delay = double(d.loss_kernel.size() / 2);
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

}  // namespace

std::vector<double> pick_excitation(const Pick& pick, double frequency) {
  const double period = SAMPLE_RATE / frequency;
  const int pulse = std::max(2, int(std::lround(pick.pulse_ms * 1e-3 * SAMPLE_RATE)));
  const int length = pulse + int(period) + int(0.004 * SAMPLE_RATE);
  std::vector<double> e(length, 0.0);
  for (int n = 0; n < pulse; ++n) e[n] = 0.5 - 0.5 * std::cos(2.0 * PI * (n + 0.5) / pulse);
  // Scale so that the pulse's area stays the same whatever its width.
  for (double& v : e) v *= 4.0 / pulse;
  Noise noise(pick.seed);
  const double tau = 0.0008 * SAMPLE_RATE;
  for (int n = 0; n < length; ++n) e[n] += pick.scrape * noise.bipolar() * std::exp(-n / tau);

  OnePole direction;
  direction.set_cutoff(pick.cutoff_hz);
  for (double& v : e) v = direction.process(v);
  // Plucking at a point silences the partials that have a node there.
  const int offset = std::max(1, int(std::lround(pick.position * period)));
  std::vector<double> combed(e.size() + offset, 0.0);
  for (size_t n = 0; n < combed.size(); ++n) {
    double now = n < e.size() ? e[n] : 0.0;
    double before = n >= size_t(offset) ? e[n - offset] : 0.0;
    combed[n] = now - before;
  }
  return combed;
}

std::vector<double> flageolet_excitation(double frequency, double octave_level) {
  // Two periods of the fundamental under a Hann window: a push with almost no energy above the
  // octave, and none at DC to stall in the loop.
  const int length = int(std::lround(3.0 * SAMPLE_RATE / frequency));
  std::vector<double> e(length);
  const double w = 2.0 * PI * frequency / SAMPLE_RATE;
  for (int n = 0; n < length; ++n) {
    double window = 0.5 - 0.5 * std::cos(2.0 * PI * (n + 0.5) / length);
    e[n] = window * (std::sin(w * n) + octave_level * std::sin(2.0 * w * n)) * 0.25;
  }
  return e;
}

std::vector<double> ring_string(const StringLoop& loop, const std::vector<double>& excitation,
                                double seconds) {
  const LoopDesign d = design_loop(loop);
  const size_t frames = size_t(seconds * SAMPLE_RATE);
  std::vector<double> out(frames);
  std::vector<double> line(d.delay, 0.0);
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
    v *= d.loss_gain;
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
                                    double seconds, double share) {
  std::vector<double> x = ring_string(loop, excitation, seconds);
  StringLoop other = loop;
  other.frequency *= std::pow(2.0, 0.5 / 1200.0);
  other.t60_fundamental *= 1.3;
  other.t60_high *= 1.3;
  const std::vector<double> y = ring_string(other, excitation, seconds);
  for (size_t n = 0; n < x.size(); ++n) x[n] = (1.0 - share) * x[n] + share * y[n];
  return x;
}

void apply_pickup_comb(std::vector<double>& x, double frequency, double position) {
  const int offset = std::max(1, int(std::lround(position * SAMPLE_RATE / frequency)));
  for (size_t n = x.size(); n-- > size_t(offset);) x[n] -= x[n - offset];
}

}  // namespace tavrin::synth
