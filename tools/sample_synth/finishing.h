#pragma once

// The last steps before a sound is written: no DC, a fade in from silence and a fade out to
// silence, and a peak level that leaves headroom for chords.

#include <vector>

#include "platform/audio/dsp/filter_chain.h"

namespace tavrin::synth {

inline constexpr double SAMPLE_PEAK_DBFS = -4.5;

struct Finish {
  double fade_in_ms = 2.0;
  double fade_out_s = 1.0;
  double peak_dbfs = SAMPLE_PEAK_DBFS;
  // The colour the player gives the set: the peak is set on the sound as it will be heard.
  const audio::FilterChainDesign* colour = nullptr;
};

std::vector<float> finish(std::vector<double> x, const Finish& finish);

// x through a tone colour, as the player will run it.
std::vector<double> coloured(std::vector<double> x, const audio::FilterChainDesign& colour);

}  // namespace tavrin::synth
