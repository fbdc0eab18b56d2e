#pragma once

// Polyphase tables of the playback interpolator: a Kaiser-windowed sinc for each of a few
// cut-offs. Table k serves rates up to 2^(k/16): its cut-off is scaled down by that rate and its
// kernel widened by it. Rates of 2 and more read octave-down copies of the stream instead, so
// the widest kernel has twice the base taps.

#include <cstddef>
#include <vector>

namespace tavrin::audio {

// Phases per input sample, interpolated linearly: with 128 the error of that interpolation for a
// tone at the top of the pass band stays below the 16-bit samples' own noise (64 would let it
// reach -91 dB); fewer rows keep the tables in the faster caches.
constexpr int SINC_PHASE_BITS = 7;
constexpr int SINC_PHASES = 1 << SINC_PHASE_BITS;
constexpr int SINC_BASE_TAPS = 32;   // at rates up to 1
constexpr int SINC_RATE_STEPS = 16;  // tables per octave of rate
constexpr int SINC_TABLE_COUNT = SINC_RATE_STEPS + 1;
// The prototype at rate 1: flat to 0.375 of the sample rate, -6 dB at 0.47, and at least 95 dB
// down from 0.5675. Played faster, whatever would come out above 0.57 of the rate is removed;
// between 0.5 and 0.57 it folds back above 0.43 of the rate (19 kHz), partly attenuated, which
// buys a wider pass band for the same number of taps.
constexpr double SINC_CUTOFF = 0.47;
constexpr double SINC_ATTENUATION_DB = 96.0;

struct SincTable {
  int taps = 0;           // a multiple of 8
  double max_rate = 1.0;  // the largest rate this table serves without aliasing
  // SINC_PHASES rows, starting on a cache line, each of `taps` coefficients for phase p and
  // `taps` differences to those of phase p + 1: a frame between the two takes c + blend * d,
  // one multiply-add per tap.
  const float* rows() const { return storage.data() + offset; }
  std::vector<float> storage;
  size_t offset = 0;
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
