#include "tools/sample_synth/amp.h"

#include <algorithm>
#include <cmath>

#include "tools/sample_synth/filters.h"
#include "tools/sample_synth/oversampler.h"

namespace tavrin::synth {

std::vector<double> run_amp(const std::vector<double>& input, const AmpSettings& amp) {
  double peak = 0.0;
  for (double v : input) peak = std::max(peak, std::abs(v));
  const double gain = (peak > 0 ? 1.0 / peak : 1.0) * std::pow(10.0, amp.drive_db / 20.0);
  const double gain2 = std::pow(10.0, amp.second_stage_db / 20.0);
  const bool two_stages = amp.second_stage_db > -40.0;

  // Tighten the low end before the drive, so low notes do not turn to mud.
  Biquad tight, bright;
  tight.set(Biquad::Kind::HIGH_PASS, amp.tight_hz, 0.707);
  // A bright cap: the upper partials reach the clipper hotter and come out as a dense top.
  bright.set(Biquad::Kind::PEAK, 1800.0, 0.6, amp.bright_db);
  std::vector<double> driven(input.size());
  for (size_t n = 0; n < input.size(); ++n)
    driven[n] = gain * bright.process(tight.process(input[n]));

  // The stages run at four times the rate so their harmonics do not fold back.
  std::vector<double> fast = upsample(driven);
  const double b1 = std::tanh(amp.bias), b2 = std::tanh(0.5 * amp.bias);
  OnePole interstage;
  interstage.set_cutoff(6500.0, SAMPLE_RATE * OVERSAMPLING);
  for (double& v : fast) {
    double y = std::tanh(v + amp.bias) - b1;
    if (two_stages) y = std::tanh(gain2 * interstage.process(y) + 0.5 * amp.bias) - b2;
    v = y;
  }
  std::vector<double> out = downsample(fast, input.size());

  if (amp.hiss_db > -150.0) {
    Noise hiss(amp.seed);
    const double level = std::pow(10.0, amp.hiss_db / 20.0) * std::sqrt(3.0);  // RMS of uniform
    for (double& v : out) v += level * hiss.bipolar();
  }
  return out;
}

}  // namespace tavrin::synth
