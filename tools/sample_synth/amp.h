#pragma once

// A guitar amplifier's preamp: drive into an oversampled, slightly asymmetric tanh stage (the
// asymmetry adds even harmonics) and its faint hiss. The cabinet that follows is part of the
// driven sets' tone colour, which the player runs after the pitch change.

#include <cstdint>
#include <vector>

namespace tavrin::synth {

struct AmpSettings {
  double drive_db = 24.0;        // gain before the first stage, on a signal of peak 1
  double second_stage_db = 6.0;  // gain into a second stage; below -40 the stage is left out
  double bias = 0.2;             // offset into the stages
  double bright_db = 0.0;        // lift of the upper partials before the stages
  double tight_hz = 100.0;       // the low end is cut below this before the drive
  double hiss_db = -200.0;       // the preamp's noise, against the stages' full swing
  uint64_t seed = 1;
};

std::vector<double> run_amp(const std::vector<double>& input, const AmpSettings& amp);

}  // namespace tavrin::synth
