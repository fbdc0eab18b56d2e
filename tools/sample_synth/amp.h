#pragma once

// A guitar amplifier and its cabinet: drive into an oversampled, slightly asymmetric tanh
// stage (the asymmetry adds even harmonics), then a speaker cabinet's band limits.

#include <vector>

namespace tavrin::synth {

struct AmpSettings {
  double drive_db = 24.0;        // gain before the first stage, on a signal of peak 1
  double second_stage_db = 6.0;  // gain into a second stage; below -40 the stage is left out
  double bias = 0.2;             // offset into the stages
  double cabinet_hz = 4500.0;    // cabinet low-pass corner
  double mid_scoop_db = -3.0;    // cut around 500 Hz
  double bright_db = 0.0;        // lift of the upper partials before the stages
  double presence_db = 0.0;      // lift around 3 kHz after the cabinet
};

std::vector<double> run_amp(const std::vector<double>& input, const AmpSettings& amp);

}  // namespace tavrin::synth
