#include "tests/support/sound_measures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tests/support/signal.h"

namespace tavrin::test {
namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

int power_of_two_at_least(size_t n) {
  int size = 1;
  while (size_t(size) < n) size <<= 1;
  return size;
}

// Power spectrum of x under a Hann window as long as x, zero-padded to `size`; scaled so a sine
// of amplitude A reads A^2 at its peak. Fine in frequency, for partials.
std::vector<double> power_spectrum(std::span<const float> x, int size) {
  std::vector<double> re(size_t(size), 0.0), im(size_t(size), 0.0);
  const size_t n = std::min(x.size(), size_t(size));
  double window_sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double w = 0.5 - 0.5 * std::cos(TWO_PI * (double(i) + 0.5) / double(n));
    window_sum += w;
    re[i] = x[i] * w;
  }
  fft(re, im);
  std::vector<double> power(size_t(size / 2 + 1));
  const double scale = window_sum > 0 ? 2.0 / window_sum : 0.0;
  for (size_t k = 0; k < power.size(); ++k)
    power[k] = (re[k] * re[k] + im[k] * im[k]) * scale * scale;
  return power;
}

// Energy of x by frequency, with every moment of x weighing alike (its start too): Hann frames
// a quarter apart, whose squares add up to a constant, running from before x begins to after
// it ends. The frames are short, so a strong partial leaks nothing into a far band.
struct EnergySpectrum {
  std::vector<double> energy;
  double bin_hz = 0;
};
EnergySpectrum energy_spectrum(std::span<const float> x) {
  int frame = 2048;
  while (frame > 256 && size_t(frame) > x.size() / 2) frame /= 2;
  const int hop = frame / 4;
  EnergySpectrum s;
  s.energy.assign(size_t(frame / 2 + 1), 0.0);
  s.bin_hz = MEASURE_RATE / frame;
  std::vector<double> re(static_cast<size_t>(frame)), im(static_cast<size_t>(frame));
  for (long start = hop - frame; start < long(x.size()); start += hop) {
    for (int i = 0; i < frame; ++i) {
      const long at = start + i;
      const double v = at >= 0 && at < long(x.size()) ? x[size_t(at)] : 0.0;
      re[size_t(i)] = v * (0.5 - 0.5 * std::cos(TWO_PI * i / frame));
      im[size_t(i)] = 0.0;
    }
    fft(re, im);
    for (size_t k = 0; k < s.energy.size(); ++k) s.energy[k] += re[k] * re[k] + im[k] * im[k];
  }
  return s;
}

// The level under which a track has nothing left to read: 20 dB over the floor it ends on (the
// median of its last quarter), once it has fallen well into it; nothing for a component that
// still rings at the end.
double unreadable_below(const Track& t) {
  // Digital silence (a file rounded down to nothing) is no floor to read against.
  std::vector<double> heard;
  for (double db : t.db)
    if (db > -300.0) heard.push_back(db);
  if (heard.empty()) return -400.0;
  std::vector<double> tail(heard.end() - long(std::max<size_t>(1, heard.size() / 4)), heard.end());
  std::nth_element(tail.begin(), tail.begin() + long(tail.size() / 2), tail.end());
  const double floor = tail[tail.size() / 2];
  const double top = *std::max_element(heard.begin(), heard.end());
  return top - floor > 40.0 ? floor + 20.0 : -400.0;
}

struct Line {
  double slope = 0, offset = 0;
  double at(double t) const { return offset + slope * t; }
};

Line fit_line(const std::vector<double>& t, const std::vector<double>& y) {
  const double n = double(t.size());
  if (t.size() < 2) return {};
  double st = 0, sy = 0, stt = 0, sty = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    st += t[i], sy += y[i], stt += t[i] * t[i], sty += t[i] * y[i];
  }
  const double d = n * stt - st * st;
  if (d == 0) return {};
  Line l;
  l.slope = (n * sty - st * sy) / d;
  l.offset = (sy - l.slope * st) / n;
  return l;
}

// Solves the symmetric positive system a x = b (n x n, row-major) in place by Cholesky.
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

double bessel_i0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

}  // namespace

double partial_level_db(std::span<const float> x, double hz, double search_hz) {
  const int size = power_of_two_at_least(x.size());
  const auto power = power_spectrum(x, size);
  const int lo = std::max(1, int(std::floor((hz - search_hz) * size / MEASURE_RATE)));
  const int hi =
      std::min(int(power.size()) - 1, int(std::ceil((hz + search_hz) * size / MEASURE_RATE)));
  double best = 0.0;
  for (int k = lo; k <= hi; ++k) best = std::max(best, power[size_t(k)]);
  return best > 0 ? 10.0 * std::log10(best) : -400.0;
}

double partial_frequency(std::span<const float> x, double f0, int k) {
  const int size = std::max(1 << 16, power_of_two_at_least(x.size()));
  const auto power = power_spectrum(x, size);
  const double bin_hz = MEASURE_RATE / size;
  const int lo = std::max(1, int((k * f0 - f0 / 3) / bin_hz));
  const int hi = std::min(int(power.size()) - 2, int((k * f0 + f0 / 3) / bin_hz));
  int best = lo;
  for (int b = lo; b <= hi; ++b)
    if (power[size_t(b)] > power[size_t(best)]) best = b;
  const double a = std::log(power[size_t(best) - 1] + 1e-300),
               b = std::log(power[size_t(best)] + 1e-300),
               c = std::log(power[size_t(best) + 1] + 1e-300);
  const double denom = a - 2 * b + c;
  const double shift = denom < 0 ? std::clamp(0.5 * (a - c) / denom, -0.5, 0.5) : 0.0;
  return (best + shift) * bin_hz;
}

Track component_track(std::span<const float> x, double hz, double from_s, double to_s,
                      double frame_s, double hop_s) {
  Track t;
  const size_t frame = size_t(frame_s * MEASURE_RATE);
  for (double at = std::max(0.0, from_s);; at += hop_s) {
    const size_t start = size_t(at * MEASURE_RATE);
    if (at > to_s || start + frame > x.size()) break;
    t.seconds.push_back(at + 0.5 * frame_s);
    t.db.push_back(goertzel_db(x.subspan(start, frame), hz, MEASURE_RATE));
  }
  return t;
}

double decay_t60(std::span<const float> x, double hz, double from_s, double to_s, double frame_s) {
  constexpr size_t FEWEST_FRAMES = 5;
  const Track t = component_track(x, hz, from_s, to_s, frame_s, frame_s / 4);
  if (t.db.size() < FEWEST_FRAMES) return 0.0;
  // A component that has died into the floor (the file's own noise, or other partials'
  // leakage) is read only while it stays well above it.
  const double cut = unreadable_below(t);
  std::vector<double> seconds, db;
  for (size_t i = 0; i < t.db.size() && t.db[i] > cut; ++i) {
    seconds.push_back(t.seconds[i]);
    db.push_back(t.db[i]);
  }
  if (seconds.size() < FEWEST_FRAMES) return 0.0;
  const Line line = fit_line(seconds, db);
  return line.slope < 0 ? -60.0 / line.slope : 0.0;
}

namespace {

// How long a track stays readable: until it falls 60 dB under its top or near the floor it
// ends on, whichever comes first.
size_t readable_frames(const Track& t) {
  if (t.db.empty()) return 0;
  const double top = *std::max_element(t.db.begin(), t.db.end());
  const double limit = std::max(top - 60.0, unreadable_below(t));
  size_t end = 0;
  while (end < t.db.size() && t.db[end] > limit) ++end;
  return end;
}

}  // namespace

std::vector<Dip> track_dips(const Track& t, double hz, double min_depth_db, double span_s) {
  // A dip lies under the line from the highest level before it to the highest level after it
  // (within span_s): an exponential decay runs along that line, a beat or a notch falls below.
  std::vector<Dip> dips;
  const size_t end = readable_frames(t);
  for (size_t i = 1; i + 1 < end; ++i) {
    if (t.db[i] > t.db[i - 1] || t.db[i] > t.db[i + 1]) continue;  // not a local minimum
    size_t before = i, after = i;
    for (size_t j = 0; j < end; ++j) {
      const double gap = std::abs(t.seconds[j] - t.seconds[i]);
      if (j < i && gap <= span_s && (before == i || t.db[j] > t.db[before])) before = j;
      if (j > i && gap <= span_s && (after == i || t.db[j] > t.db[after])) after = j;
    }
    if (before == i || after == i) continue;
    const double along =
        (t.seconds[i] - t.seconds[before]) / (t.seconds[after] - t.seconds[before]);
    const double line = t.db[before] + along * (t.db[after] - t.db[before]);
    const double depth = line - t.db[i];
    if (depth >= min_depth_db) dips.push_back({hz, t.seconds[i], depth});
  }
  return dips;
}

int sweeping_notch_components(const std::vector<Dip>& dips, double tolerance) {
  // A sweep reaches each component first at the same frequency x time; a steady beat between
  // two nearby partials dips again and again at its own rate, so only first dips count.
  std::vector<Dip> first;
  for (const Dip& d : dips) {
    auto known = std::find_if(first.begin(), first.end(),
                              [&](const Dip& f) { return std::abs(f.hz - d.hz) < 1.0; });
    if (known == first.end())
      first.push_back(d);
    else if (d.seconds < known->seconds)
      *known = d;
  }
  int most = 0;
  for (const Dip& centre : first) {
    const double u = centre.hz * centre.seconds;
    double lo = centre.hz, hi = centre.hz;
    int count = 0;
    for (const Dip& d : first) {
      if (std::abs(d.hz * d.seconds / u - 1.0) > tolerance) continue;
      ++count;
      lo = std::min(lo, d.hz), hi = std::max(hi, d.hz);
    }
    if (count >= 2 && hi >= 2.0 * lo) most = std::max(most, count);
  }
  return most;
}

double band_share_db(std::span<const float> x, double lo_hz, double hi_hz) {
  const EnergySpectrum s = energy_spectrum(x);
  double band = 0, all = 0;
  for (size_t k = 1; k < s.energy.size(); ++k) {
    const double hz = double(k) * s.bin_hz;
    all += s.energy[k];
    if (hz >= lo_hz && hz < hi_hz) band += s.energy[k];
  }
  return all > 0 && band > 0 ? 10.0 * std::log10(band / all) : -400.0;
}

double spectral_centroid_hz(std::span<const float> x, Weighting weighting) {
  const EnergySpectrum s = energy_spectrum(x);
  double weighted = 0, all = 0;
  for (size_t k = 1; k < s.energy.size(); ++k) {
    const double w = weighting == Weighting::POWER ? s.energy[k] : std::sqrt(s.energy[k]);
    weighted += w * double(k) * s.bin_hz;
    all += w;
  }
  return all > 0 ? weighted / all : 0.0;
}

std::vector<float> fade_out_cut(std::vector<float> x, double fade_s) {
  const size_t fade = std::min(x.size(), std::max<size_t>(1, size_t(fade_s * MEASURE_RATE)));
  for (size_t i = 0; i < fade; ++i)
    x[x.size() - 1 - i] *=
        float(0.5 - 0.5 * std::cos(std::numbers::pi * (double(i) + 0.5) / double(fade)));
  return x;
}

std::vector<float> attack_excerpt(std::span<const float> x, double seconds) {
  const size_t from = onset_index(x);
  const size_t n = std::min(x.size() - from, size_t(seconds * MEASURE_RATE));
  return fade_out_cut({x.begin() + long(from), x.begin() + long(from + n)}, 0.1 * seconds);
}

double noise_floor_db(std::span<const float> x, double f0) {
  // Blackman-Harris frames fine enough (2.7 Hz) that a partial's skirt is 90 dB down a few
  // bins away.
  constexpr int FRAME = 16384;
  std::vector<double> window(FRAME), sum(FRAME / 2 + 1, 0.0);
  double window_power = 0.0;
  for (int i = 0; i < FRAME; ++i) {
    const double u = TWO_PI * i / (FRAME - 1);
    window[size_t(i)] =
        0.35875 - 0.48829 * std::cos(u) + 0.14128 * std::cos(2 * u) - 0.01168 * std::cos(3 * u);
    window_power += window[size_t(i)] * window[size_t(i)];
  }
  int frames = 0;
  std::vector<double> re(FRAME), im(FRAME);
  for (size_t start = 0; start + FRAME <= x.size(); start += FRAME / 2, ++frames) {
    for (int i = 0; i < FRAME; ++i) {
      re[size_t(i)] = x[start + size_t(i)] * window[size_t(i)];
      im[size_t(i)] = 0.0;
    }
    fft(re, im);
    for (size_t k = 0; k < sum.size(); ++k) sum[k] += re[k] * re[k] + im[k] * im[k];
  }
  if (frames == 0) return 0.0;
  const double bin_hz = MEASURE_RATE / FRAME;
  double between = 0.0;
  int count = 0;
  for (size_t k = 1; k < sum.size(); ++k) {
    const double hz = double(k) * bin_hz;
    const double off = std::abs(hz - f0 * std::round(hz / f0));
    if (off < 0.25 * f0) continue;
    between += sum[k] / frames;
    ++count;
  }
  if (count == 0) return 0.0;
  // A white noise of variance s^2 reads s^2 times the window's power in every bin.
  const double variance = between / count / window_power;
  return 10.0 * std::log10(std::max(variance, 1e-30)) - to_db(peak(x));
}

size_t onset_index(std::span<const float> x, double below_peak_db) {
  const double threshold = peak(x) * from_db(-below_peak_db);
  for (size_t n = 0; n < x.size(); ++n)
    if (std::abs(x[n]) >= threshold) return n;
  return x.size();
}

std::vector<int64_t> onsets(std::span<const float> x, float level) {
  std::vector<int64_t> at;
  size_t quiet = 441;
  bool rising = false;  // the sound left a quiet of 10 ms and has not yet reached `level`
  for (size_t n = 0; n < x.size(); ++n) {
    const float a = std::abs(x[n]);
    if (a >= level / 4 && quiet >= 441) rising = true;
    if (a > level && rising) {
      at.push_back(int64_t(n));
      rising = false;
    }
    quiet = a < level / 4 ? quiet + 1 : 0;
  }
  return at;
}

namespace {

// The prediction error of x over [from, to) from x `lag` samples later, through the best
// filter of 2 * half + 1 taps.
std::vector<double> prediction_error(std::span<const float> x, size_t from, size_t to, size_t lag,
                                     size_t half) {
  const size_t taps = 2 * half + 1;
  std::vector<double> ata(taps * taps, 0.0), atb(taps, 0.0);
  for (size_t i = from; i < to; ++i) {
    const float* later = x.data() + i + lag - half;
    for (size_t r = 0; r < taps; ++r) {
      atb[r] += double(later[r]) * x[i];
      for (size_t c = 0; c <= r; ++c) ata[r * taps + c] += double(later[r]) * later[c];
    }
  }
  double trace = 0;
  for (size_t r = 0; r < taps; ++r) {
    for (size_t c = r + 1; c < taps; ++c) ata[r * taps + c] = ata[c * taps + r];
    trace += ata[r * taps + r];
  }
  for (size_t r = 0; r < taps; ++r) ata[r * taps + r] += 1e-9 * trace + 1e-30;
  const auto h = solve_symmetric(ata, atb);
  std::vector<double> e(to - from);
  for (size_t i = from; i < to; ++i) {
    const float* later = x.data() + i + lag - half;
    double predicted = 0.0;
    for (size_t r = 0; r < taps; ++r) predicted += h[r] * later[r];
    e[i - from] = x[i] - predicted;
  }
  return e;
}

}  // namespace

std::vector<float> pluck_residual(std::span<const float> x, double f0, double window_s) {
  constexpr size_t HALF = 32;  // taps either side of the lag: fractional delay and stretch
  const size_t onset = onset_index(x, 40.0);
  const size_t end = onset + size_t(window_s * MEASURE_RATE);
  // Whole periods reaching past any scrape (at most 20 ms).
  const double period = MEASURE_RATE / f0;
  const size_t lag = size_t(std::lround(period * std::ceil(0.020 * f0)));
  if (end + lag + HALF >= x.size()) return {};
  // The string may be let go a little after the pick's noise begins; until then nothing of the
  // string sounds, and its later sound cannot speak for that moment. The start that leaves the
  // least unexplained is taken: before it all counts as noise, after it what is not predicted.
  std::vector<float> best;
  double best_energy = -1.0;
  const size_t step = size_t(0.00025 * MEASURE_RATE);
  for (size_t start = onset; start < onset + size_t(0.01 * MEASURE_RATE); start += step) {
    const std::vector<double> e = prediction_error(x, start, end, lag, HALF);
    std::vector<float> residual(end, 0.0f);
    double total = 0.0;
    for (size_t i = onset; i < start; ++i) total += double(residual[i] = x[i]) * x[i];
    for (size_t i = start; i < end; ++i)
      total += double(residual[i] = float(e[i - start])) * e[i - start];
    if (best_energy < 0 || total < best_energy) best_energy = total, best = std::move(residual);
  }
  return best;
}

double pluck_noise_share_db(std::span<const float> x, double f0, double window_s,
                            const Colouring& heard) {
  std::vector<float> residual = pluck_residual(x, f0, window_s);
  if (residual.empty()) return 0.0;
  std::vector<float> note(x.begin(), x.begin() + long(residual.size()));
  if (heard) {
    residual = heard(std::move(residual));
    note = heard(std::move(note));
  }
  const size_t from = onset_index(x, 40.0);
  const double noise = energy(std::span(residual).subspan(from));
  const double all = energy(std::span(note).subspan(from));
  return all > 0 ? 10.0 * std::log10(std::max(noise, 1e-30) / all) : 0.0;
}

std::vector<double> envelope_db(std::span<const float> x, double frame_s) {
  const size_t frame = std::max<size_t>(1, size_t(frame_s * MEASURE_RATE));
  std::vector<double> env;
  for (size_t at = 0; at + frame <= x.size(); at += frame)
    env.push_back(rms_dbfs(x.subspan(at, frame)));
  return env;
}

double ring_time(std::span<const float> x, double fall_db) {
  const auto env = envelope_db(x);
  if (env.empty()) return 0.0;
  const size_t top = size_t(std::max_element(env.begin(), env.end()) - env.begin());
  size_t last = top;
  for (size_t i = top; i < env.size(); ++i)
    if (env[i] > env[top] - fall_db) last = i;
  return double(last - top) * 0.01;
}

double time_to_fall(std::span<const float> x, double fall_db) {
  const auto env = envelope_db(x);
  if (env.empty()) return 0.0;
  const size_t top = size_t(std::max_element(env.begin(), env.end()) - env.begin());
  for (size_t i = top; i < env.size(); ++i)
    if (env[i] <= env[top] - fall_db) return double(i - top) * 0.01;
  return double(env.size() - top) * 0.01;
}

std::vector<float> play_at_pitch(std::span<const float> x, double scale) {
  constexpr double CROSSINGS = 16, BETA = 8.0;
  constexpr int STEPS = 256;  // kernel table entries per input sample
  const double cutoff = std::min(1.0, 1.0 / scale);
  const double half = CROSSINGS / cutoff;  // kernel half-width in input samples
  const int table_half = int(std::ceil(half * STEPS));
  std::vector<double> kernel(size_t(2 * table_half + 2), 0.0);
  for (int i = -table_half; i <= table_half; ++i) {
    const double d = double(i) / STEPS, u = d / half;
    const double window = bessel_i0(BETA * std::sqrt(std::max(0.0, 1.0 - u * u))) / bessel_i0(BETA);
    const double arg = std::numbers::pi * cutoff * d;
    kernel[size_t(i + table_half)] = cutoff * (d == 0 ? 1.0 : std::sin(arg) / arg) * window;
  }
  std::vector<float> y(size_t(double(x.size()) / scale));
  for (size_t m = 0; m < y.size(); ++m) {
    const double t = double(m) * scale;
    const long lo = std::max(0L, long(std::ceil(t - half)));
    const long hi = std::min(long(x.size()) - 1, long(std::floor(t + half)));
    double acc = 0.0;
    for (long j = lo; j <= hi; ++j) {
      const double at = (t - double(j)) * STEPS + table_half;
      const size_t i = size_t(at);
      const double f = at - double(i);
      acc += x[size_t(j)] * (kernel[i] + f * (kernel[i + 1] - kernel[i]));
    }
    y[m] = float(acc);
  }
  return y;
}

std::vector<float> mix(const std::vector<Part>& parts) {
  size_t length = 0;
  for (const Part& p : parts)
    length = std::max(length, size_t(p.start_s * MEASURE_RATE) + p.samples.size());
  std::vector<float> out(length, 0.0f);
  for (const Part& p : parts) {
    const size_t at = size_t(p.start_s * MEASURE_RATE);
    for (size_t n = 0; n < p.samples.size(); ++n) out[at + n] += p.samples[n];
  }
  return out;
}

}  // namespace tavrin::test
