/*
 * Generates test signals and measures them, taking float samples in and doing the sums in double.
 * Level functions reduce a span to one linear number, and the decibel variants pass that number
 * through to_db. The spectrum functions share one path: window the samples, run fft in place, then
 * scale the lower half of the bins to amplitudes. strongest_spur works on such a finished
 * spectrum, while cutoff_frequency calls response_db again and again on an impulse response. No
 * state is kept between calls.
 */
#include "tests/support/signal.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace tavrin::test {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, but 12 & 11 is 8.
// Zero would pass that test too, hence the n > 0 check.
bool is_power_of_two(int n) {
  return n > 0 && (n & (n - 1)) == 0;
}

// Divides by size, not size - 1, so the window is periodic: size 4 gives 0, 0.5, 1, 0.5.
double hann(int n, int size) {
  return 0.5 - 0.5 * std::cos(TWO_PI * n / size);
}

// Kaiser window with beta 20 over `size` points (modified Bessel I0 by its power series).
double bessel_i0(double x) {
  double sum = 1.0, term = 1.0;
  // For x = 20 the terms grow until k reaches 10 and only then shrink. The loop ends once a term
  // is too small to change the sum in double precision.
  for (int k = 1; k < 100 && term > sum * 1e-17; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}
double deep_window(int n, int size) {
  constexpr double BETA = 20.0;
  // Maps n from 0 to size - 1 onto -1 to 1. The clamp below keeps rounding at the ends from
  // handing sqrt a negative number.
  const double u = 2.0 * n / (size - 1) - 1.0;
  return bessel_i0(BETA * std::sqrt(std::max(0.0, 1.0 - u * u))) / bessel_i0(BETA);
}

}  // namespace

std::vector<float> sine(float frequency, float amplitude, int frames, float sample_rate,
                        float phase) {
  std::vector<float> out(static_cast<size_t>(std::max(frames, 0)));
  const double w = TWO_PI * frequency / sample_rate;
  for (size_t n = 0; n < out.size(); ++n) {
    // The angle is computed afresh from n, so rounding errors do not build up over a long signal.
    out[n] = static_cast<float>(amplitude * std::sin(w * static_cast<double>(n) + phase));
  }
  return out;
}

std::vector<float> impulse(int frames, int position, float amplitude) {
  std::vector<float> out(static_cast<size_t>(std::max(frames, 0)), 0.0f);
  // A position outside the buffer leaves it all zeros.
  if (position >= 0 && position < frames) out[static_cast<size_t>(position)] = amplitude;
  return out;
}

std::vector<float> white_noise(int frames, float amplitude, std::uint32_t seed) {
  std::vector<float> out(static_cast<size_t>(std::max(frames, 0)));
  // xorshift32: fast, reproducible, and independent of the standard library's engines.
  std::uint32_t state = seed ? seed : 0x9e3779b9u;
  // The shifts never turn a nonzero state into zero, but zero would stay zero forever, which is
  // why seed 0 is replaced above.
  for (float& v : out) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const double unit = static_cast<double>(state) / 4294967295.0;  // [0, 1]
    v = static_cast<float>(amplitude * (2.0 * unit - 1.0));
  }
  return out;
}

double to_db(double linear) {
  // Zero has no logarithm, so silence gets a finite value that can still be compared and
  // subtracted.
  return linear > 0.0 ? 20.0 * std::log10(linear) : -400.0;
}
double from_db(double db) {
  return std::pow(10.0, db / 20.0);
}

double energy(std::span<const float> x) {
  double sum = 0.0;
  for (float v : x) sum += static_cast<double>(v) * v;
  return sum;
}

double rms(std::span<const float> x) {
  return x.empty() ? 0.0 : std::sqrt(energy(x) / static_cast<double>(x.size()));
}

double peak(std::span<const float> x) {
  double p = 0.0;
  for (float v : x) p = std::max(p, std::abs(static_cast<double>(v)));
  return p;
}

double rms_dbfs(std::span<const float> x) {
  return to_db(rms(x));
}
double peak_dbfs(std::span<const float> x) {
  return to_db(peak(x));
}

double goertzel_amplitude(std::span<const float> x, double frequency, double sample_rate) {
  const int n = static_cast<int>(x.size());
  if (n == 0) return 0.0;
  const double w = TWO_PI * frequency / sample_rate;
  const double coeff = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0, window_sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const double win = hann(i, n);
    window_sum += win;
    // The Goertzel recurrence needs only the last two states, and the frequency need not fall on a
    // bin centre.
    const double s0 = x[static_cast<size_t>(i)] * win + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double re = s1 - s2 * std::cos(w);
  const double im = s2 * std::sin(w);
  // A real sine puts half its amplitude at the positive frequency, hence the 2. With 1000 samples
  // the window sums to 500, so amplitude 1 gives a magnitude near 250, and 2 * 250 / 500 reads 1.
  return 2.0 * std::sqrt(re * re + im * im) / window_sum;
}

double goertzel_db(std::span<const float> x, double frequency, double sample_rate) {
  return to_db(goertzel_amplitude(x, frequency, sample_rate));
}

double max_step(std::span<const float> x) {
  double m = 0.0;
  for (size_t i = 1; i < x.size(); ++i)
    m = std::max(m, std::abs(static_cast<double>(x[i]) - x[i - 1]));
  return m;
}

double max_curvature(std::span<const float> x) {
  double m = 0.0;
  for (size_t i = 2; i < x.size(); ++i) {
    // A steady slope cancels out: 0, 1, 2 gives 0, while 0, 0, 1 gives 1.
    m = std::max(m, std::abs(static_cast<double>(x[i]) - 2.0 * x[i - 1] + x[i - 2]));
  }
  return m;
}

int peak_index(std::span<const float> x) {
  if (x.empty()) return -1;
  const auto it = std::max_element(x.begin(), x.end(),
                                   [](float a, float b) { return std::abs(a) < std::abs(b); });
  return static_cast<int>(it - x.begin());
}

void fft(std::vector<double>& re, std::vector<double>& im) {
  const size_t n = re.size();
  // Puts the input in bit-reversed order, with j counting from the top bit down: for n = 8, i = 1,
  // 2, 3, 4 pairs with j = 4, 2, 6, 1. Swapping only when i < j keeps a pair from being swapped
  // back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) {
      std::swap(re[i], re[j]);
      std::swap(im[i], im[j]);
    }
  }
  // Each pass joins pairs of transforms of length len / 2 into one of length len. The result is
  // not divided by n, so callers do their own scaling.
  for (size_t len = 2; len <= n; len <<= 1) {
    const double ang = -TWO_PI / static_cast<double>(len);
    const double wr = std::cos(ang), wi = std::sin(ang);
    for (size_t i = 0; i < n; i += len) {
      double cr = 1.0, ci = 0.0;
      for (size_t k = 0; k < len / 2; ++k) {
        const size_t a = i + k, b = i + k + len / 2;
        const double tr = re[b] * cr - im[b] * ci;
        const double ti = re[b] * ci + im[b] * cr;
        // The b entries are written first because they need the old values at a.
        re[b] = re[a] - tr;
        im[b] = im[a] - ti;
        re[a] += tr;
        im[a] += ti;
        // Held aside because the next line still needs the old cr.
        const double next = cr * wr - ci * wi;
        ci = cr * wi + ci * wr;
        cr = next;
      }
    }
  }
}

namespace {

// The one-sided amplitude spectrum of x (zero-padded to `size`) under the given window.
template <class Window>
std::vector<double> windowed_spectrum(std::span<const float> x, int size, Window window) {
  if (!is_power_of_two(size)) return {};
  std::vector<double> re(static_cast<size_t>(size), 0.0), im(static_cast<size_t>(size), 0.0);
  double window_sum = 0.0;
  for (int i = 0; i < size; ++i) {
    const double win = window(i, size);
    // Counts the whole window even where x has run out, so a padded signal reads lower: a sine
    // filling only the first half reads about A / 2.
    window_sum += win;
    if (static_cast<size_t>(i) < x.size())
      re[static_cast<size_t>(i)] = x[static_cast<size_t>(i)] * win;
  }
  fft(re, im);
  std::vector<double> mag(static_cast<size_t>(size / 2 + 1));
  for (size_t k = 0; k < mag.size(); ++k) mag[k] = 2.0 * std::hypot(re[k], im[k]) / window_sum;
  return mag;
}

}  // namespace

std::vector<double> magnitude_spectrum(std::span<const float> x, int size) {
  return windowed_spectrum(x, size, [](int i, int n) { return hann(i, n); });
}

std::vector<double> deep_spectrum(std::span<const float> x, int size) {
  return windowed_spectrum(x, size, [](int i, int n) { return deep_window(i, n); });
}

Spur strongest_spur(const std::vector<double>& spectrum, double tone_frequency,
                    double sample_rate) {
  constexpr int LOWEST_BIN = 8;  // DC and the window's lobe around it
  constexpr int TONE_BINS = 16;  // either side: the main lobe is 7 wide
  // Recovers the transform length from the bin count: 1025 bins mean 2048 points.
  const int size = 2 * (static_cast<int>(spectrum.size()) - 1);
  const bool heard = tone_frequency < sample_rate / 2.0;
  const int tone_bin = frequency_bin(tone_frequency, size, sample_rate);
  Spur worst;
  for (int k = LOWEST_BIN; k < static_cast<int>(spectrum.size()); ++k) {
    // At 44100 Hz and size 4096, a 1000 Hz tone sits at bin 93, so bins 77 to 109 are skipped.
    if (heard && std::abs(k - tone_bin) <= TONE_BINS) continue;
    if (spectrum[static_cast<size_t>(k)] > worst.amplitude)
      worst = {spectrum[static_cast<size_t>(k)], bin_frequency(k, size, sample_rate)};
  }
  return worst;
}

std::vector<double> averaged_spectrum(std::span<const float> x, int size) {
  if (!is_power_of_two(size)) return {};
  std::vector<double> sum(static_cast<size_t>(size / 2 + 1), 0.0);
  int frames = 0;
  // Only full frames count: 10000 samples at size 4096 give starts 0, 2048 and 4096, and the last
  // 1808 samples go unread.
  for (size_t start = 0; start + static_cast<size_t>(size) <= x.size();
       start += static_cast<size_t>(size / 2)) {
    const auto mag = magnitude_spectrum(x.subspan(start, static_cast<size_t>(size)), size);
    // Averages power rather than amplitude, so readings of 3 and 4 combine to about 3.54, not 3.5.
    for (size_t k = 0; k < sum.size(); ++k) sum[k] += mag[k] * mag[k];
    ++frames;
  }
  // When x is shorter than one frame, a single zero-padded spectrum stands in for the average.
  if (frames == 0) return magnitude_spectrum(x, size);
  for (double& v : sum) v = std::sqrt(v / frames);
  return sum;
}

double bin_frequency(int bin, int size, double sample_rate) {
  return bin * sample_rate / size;
}

int frequency_bin(double frequency, int size, double sample_rate) {
  // Rounds to the nearest bin without limiting it to the spectrum: 1000 Hz at size 1024 and 44100
  // Hz is 23.2, so bin 23, whose centre is about 990.5 Hz.
  return static_cast<int>(std::lround(frequency * size / sample_rate));
}

double response_db(std::span<const float> impulse_response, double frequency, double sample_rate) {
  const double w = TWO_PI * frequency / sample_rate;
  std::complex<double> sum = 0.0;
  for (size_t n = 0; n < impulse_response.size(); ++n) {
    // No window or scaling is applied, so a single unit sample reads 0 dB at every frequency.
    sum += static_cast<double>(impulse_response[n]) * std::polar(1.0, -w * static_cast<double>(n));
  }
  return to_db(std::abs(sum));
}

double cutoff_frequency(std::span<const float> impulse_response, double reference_frequency,
                        double lo, double hi, double drop_db, double sample_rate) {
  const double target = response_db(impulse_response, reference_frequency, sample_rate) - drop_db;
  auto below = [&](double f) { return response_db(impulse_response, f, sample_rate) < target; };
  // Scan upwards in small logarithmic steps for the first crossing, then refine by bisection.
  constexpr int STEPS = 400;
  // Equal ratios need lo and hi positive. From 20 to 20000 Hz each step is about 1.7 %, and a dip
  // that fits between two steps can be passed over.
  const double ratio = std::pow(hi / lo, 1.0 / STEPS);
  double prev = lo;
  if (below(prev)) return lo;
  for (int i = 1; i <= STEPS; ++i) {
    const double f = lo * std::pow(ratio, i);
    if (below(f)) {
      double a = prev, b = f;
      // Throughout, a is not below the target and b is, so the crossing stays between them. The
      // geometric mean halves the interval on a logarithmic scale.
      for (int k = 0; k < 40; ++k) {
        const double mid = std::sqrt(a * b);
        (below(mid) ? b : a) = mid;
      }
      return std::sqrt(a * b);
    }
    prev = f;
  }
  return -1.0;
}

}  // namespace tavrin::test
