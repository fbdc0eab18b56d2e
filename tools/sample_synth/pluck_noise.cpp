/*
 * Builds a short burst of band-limited noise and mixes it into the start of a finished note, in
 * place and without lengthening it. The burst is shaped first and only then scaled, because its
 * gain depends on the measured energies of both signals.
 */
#include "tools/sample_synth/pluck_noise.h"

#include <algorithm>
#include <cmath>

#include "tools/sample_synth/filters.h"

namespace tavrin::synth {
namespace {

constexpr double MEASURED_S = 0.03;

// Stops at the end of x, so a burst shorter than the measured window counts whole.
double energy(const std::vector<double>& x, size_t n) {
  double sum = 0.0;
  for (size_t i = 0; i < std::min(n, x.size()); ++i) sum += x[i] * x[i];
  return sum;
}

}  // namespace

void add_pluck_noise(std::vector<double>& note, const PluckNoise& p) {
  const size_t length = std::min(note.size(), size_t(p.length_ms * 1e-3 * SAMPLE_RATE));
  // At least one sample, which keeps the division by attack below valid when attack_ms is 0.
  const double attack = std::max(1.0, p.attack_ms * 1e-3 * SAMPLE_RATE);
  const double decay = p.decay_ms * 1e-3 * SAMPLE_RATE;
  Noise white(p.seed);
  Biquad low1, low2, high1, high2;
  high1.set(Biquad::Kind::HIGH_PASS, p.low_hz, 0.707);
  high2.set(Biquad::Kind::HIGH_PASS, p.low_hz, 0.707);
  low1.set(Biquad::Kind::LOW_PASS, p.high_hz, 0.707);
  low2.set(Biquad::Kind::LOW_PASS, p.high_hz, 0.707);
  std::vector<double> scrape(length);
  for (size_t n = 0; n < length; ++n) {
    const double t = double(n);
    const double rise = t < attack ? 0.5 - 0.5 * std::cos(PI * t / attack) : 1.0;
    // With the defaults the tail has fallen to exp(-14 / 4), about 3%, by 15 ms.
    const double fall = t < attack ? 1.0 : std::exp(-(t - attack) / decay);
    // The last millisecond fades out, so the burst never stops on a step.
    const double end = std::min(1.0, double(length - n) / (1e-3 * SAMPLE_RATE));
    const double v = low2.process(low1.process(high2.process(high1.process(white.bipolar()))));
    scrape[n] = v * rise * fall * end;
  }
  // Uncorrelated with the string, so the energies add: scaled to make share_db of the sum.
  const size_t measured = size_t(MEASURED_S * SAMPLE_RATE);
  const double share = std::pow(10.0, p.share_db / 10.0);
  const double string_energy = energy(note, measured), scrape_energy = energy(scrape, measured);
  // Leaves the note untouched when the burst is empty or silent, and avoids dividing by zero.
  if (!(scrape_energy > 0.0)) return;
  // Solves g^2 S / (N + g^2 S) = share for g. At -18 dB share is about 0.0158; share_db must stay
  // below 0, or 1 - share is no longer positive.
  const double gain = std::sqrt(share * string_energy / ((1.0 - share) * scrape_energy));
  for (size_t n = 0; n < length; ++n) note[n] += gain * scrape[n];
}

}  // namespace tavrin::synth
