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
  tight.set(Biquad::Kind::HIGH_PASS, 100.0, 0.707);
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

  Biquad cab_low, cab_top1, cab_top2, scoop, presence;
  presence.set(Biquad::Kind::PEAK, 3000.0, 1.0, amp.presence_db);
  cab_low.set(Biquad::Kind::HIGH_PASS, 80.0, 0.707);
  cab_top1.set(Biquad::Kind::LOW_PASS, amp.cabinet_hz, 0.54);
  cab_top2.set(Biquad::Kind::LOW_PASS, amp.cabinet_hz * 1.1, 1.31);
  scoop.set(Biquad::Kind::PEAK, 500.0, 0.8, amp.mid_scoop_db);
  for (double& v : out)
    v = presence.process(scoop.process(cab_top2.process(cab_top1.process(cab_low.process(v)))));
  return out;
}

}  // namespace tavrin::synth
