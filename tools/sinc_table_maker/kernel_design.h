#pragma once

// How each interpolation table's kernel is chosen: the fewest taps that keep the pass band flat
// to 16 kHz, with the widest pass band those taps allow, while what the kernel must keep out of
// the sound stays below the floors the player promises.

#include <vector>

namespace sinc_maker {

// Of tones in a sample up to 20 kHz, every image and alias stays 90 dB under the tone; of tones
// up to 21 kHz (nearly nothing of a guitar, but the hats and snares reach there) 60 dB. The
// kernels are chosen with a few dB to spare for what the tables' phases and floats add.
constexpr double CLEAN_TONE_HZ = 20000.0;
constexpr double CLEAN_FLOOR_DB = -90.0;
constexpr double HIGH_TONE_HZ = 21000.0;
constexpr double HIGH_FLOOR_DB = -60.0;
constexpr double DESIGN_MARGIN_DB = 3.0;
// Within those floors each table takes the fewest taps (in eights: the player's vectors) that
// keep the level within 0.1 dB up to 16 kHz heard at the largest rate it serves.
constexpr double FLAT_TO_HZ = 16000.0;

struct KernelDesign {
  int taps = 0;
  double max_rate = 1.0;
  double cutoff = 0.0;  // -6 dB point, cycles per input frame
  double beta = 0.0;    // of the Kaiser window, spanning all the taps
  // What the model of the kernel gives, for the generated file's notes.
  double clean_stop = 0.0;  // from here on (cycles per input frame) at most CLEAN_FLOOR_DB
  double high_stop = 0.0;   // from here on at most HIGH_FLOOR_DB
  double clean_worst_db = 0.0;
  double high_worst_db = 0.0;
  double flat_hz = 0.0;  // heard frequency up to which the level stays within 0.1 dB
  double half_hz = 0.0;  // heard frequency of the -6 dB point
};

// The kernel of table k (serving rates up to 2^(k / SINC_RATE_STEPS)); taps 0 when no width up
// to SINC_MAX_TAPS meets the floors and the flat band.
KernelDesign design_table(int k);

// Phase p of SINC_PHASES + 1 (the last one is phase 0 of the next frame): the taps' weights for
// an output frame a fraction p / SINC_PHASES past a whole input frame, normalised to sum to 1.
std::vector<double> kernel_phase(const KernelDesign& design, int p);

}  // namespace sinc_maker
