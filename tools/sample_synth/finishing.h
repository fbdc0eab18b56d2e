#pragma once

// The last steps before a sound is written: no DC, a fade in from silence and a fade out to
// silence, and a peak level that leaves headroom for chords.

#include <vector>

namespace tavrin::synth {

inline constexpr double SAMPLE_PEAK_DBFS = -4.5;

struct Finish {
  double fade_in_ms = 2.0;
  double fade_out_s = 1.0;
  double peak_dbfs = SAMPLE_PEAK_DBFS;
};

std::vector<float> finish(std::vector<double> x, const Finish& finish);

}  // namespace tavrin::synth
