#pragma once

// A guitar body as a few resonant modes added to the string's sound: the air cavity, the top
// plate and a handful of higher plate modes.

#include <vector>

namespace tavrin::synth {

struct BodyMode {
  double hz;
  double t60;    // seconds
  double level;  // relative to the direct sound at the mode's centre
};

void apply_body(std::vector<double>& x, const std::vector<BodyMode>& modes);

}  // namespace tavrin::synth
