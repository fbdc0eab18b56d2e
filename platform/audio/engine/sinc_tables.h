#pragma once

// Polyphase tables of the playback interpolator: a Kaiser-windowed sinc for each of a few
// rates. Table k serves rates up to 2^(k/16); above rate 1 its kernel widens with that rate.
// Rates of 2 and more read octave-down copies of the stream instead. Each kernel keeps the
// images and aliases of tones up to 20 kHz 90 dB under the tone (of tones up to 21 kHz, 60 dB)
// at every rate its table serves, with the fewest taps that keep the level flat to 16 kHz heard.
// The build designs them (tools/sinc_table_maker) and compiles them in, so they are there before
// the program's first instruction.

#include <array>
#include <cstddef>

namespace tavrin::audio {

// Phases per input sample, interpolated linearly: with 128 the error of that interpolation for a
// tone at the top of the pass band stays below the 16-bit samples' own noise (64 would let it
// reach -91 dB); fewer rows keep the tables in the faster caches.
constexpr int SINC_PHASE_BITS = 7;
constexpr int SINC_PHASES = 1 << SINC_PHASE_BITS;
// Kernels are 32 taps at rates up to 1 and widen with the rate, in steps of 8, to 80 at rate 2.
constexpr int SINC_MIN_TAPS = 32;
constexpr int SINC_MAX_TAPS = 80;
constexpr int SINC_RATE_STEPS = 16;  // tables per octave of rate
constexpr int SINC_TABLE_COUNT = SINC_RATE_STEPS + 1;
static_assert(SINC_MIN_TAPS % 8 == 0 && SINC_MAX_TAPS % 8 == 0);

struct SincTable {
  int taps;         // a multiple of 8
  double max_rate;  // the largest rate this table serves
  // SINC_PHASES rows, starting on a cache line, each of `taps` coefficients for phase p and
  // `taps` differences to those of phase p + 1: a frame between the two takes c + blend * d,
  // one multiply-add per tap.
  const float* rows;
};

// Any thread, at any time.
extern const std::array<SincTable, SINC_TABLE_COUNT> SINC_TABLES;

// Any thread: the table for a rate (0 for rates up to 1).
inline int sinc_table_for_rate(double rate) {
  int k = 0;
  while (k + 1 < SINC_TABLE_COUNT && SINC_TABLES[std::size_t(k)].max_rate < rate) ++k;
  return k;
}

}  // namespace tavrin::audio
