#pragma once

// Polyphase tables of the playback interpolator: a Kaiser-windowed sinc for each of a few
// cut-offs. Table k serves rates up to 2^(k/8): its cut-off is scaled down by that rate and its
// kernel widened by it, so nothing above the new Nyquist folds back.

#include <vector>

namespace tavrin::audio {

constexpr int SINC_PHASES = 256;    // per input sample; coefficients are interpolated between
constexpr int SINC_BASE_TAPS = 32;  // at rates up to 1
constexpr int SINC_RATE_STEPS = 8;  // tables per octave of rate
constexpr int SINC_TABLE_COUNT = SINC_RATE_STEPS + 1;
// The prototype at rate 1: -6 dB at 0.47 of the sample rate, stop band from 0.5675 down by at
// least 95 dB, so a rate of 1.5 removes everything from 0.4 of the input rate upwards.
constexpr double SINC_CUTOFF = 0.47;
constexpr double SINC_ATTENUATION_DB = 96.0;

struct SincTable {
  int taps = 0;               // a multiple of 8
  double max_rate = 1.0;      // the largest rate this table serves without aliasing
  std::vector<float> coeffs;  // (SINC_PHASES + 1) rows of `taps`
  std::vector<float> deltas;  // row p: coeffs[p + 1] - coeffs[p]
};

// Any thread after the first call, which builds them (the mixer makes that call on the main
// thread before any audio runs).
const std::vector<SincTable>& sinc_tables();

// Any thread: the table for a rate (0 for rates up to 1).
inline int sinc_table_for_rate(double rate, const std::vector<SincTable>& tables) {
  int k = 0;
  while (k + 1 < int(tables.size()) && tables[k].max_rate < rate) ++k;
  return k;
}

}  // namespace tavrin::audio
