#pragma once

// Moves every component of a sound up by the same number of Hz (a single-sideband shift), so
// that its partials stop being exact multiples of one frequency.

#include <vector>

namespace tavrin::synth {

// x with each component at f moved to f + hz, its level and its decay kept.
std::vector<double> shift_frequency(const std::vector<double>& x, double hz);

}  // namespace tavrin::synth
