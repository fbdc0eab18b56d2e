#pragma once

// Extended Karplus-Strong string: a delay loop tuned to a fraction of a sample, a loss filter
// that lets the fundamental ring longer than the upper partials, and an optional dispersion
// all-pass chain that stretches the partials of stiff (wound) strings.

#include <cstdint>
#include <vector>

namespace tavrin::synth {

struct StringLoop {
  double frequency = 110.0;      // the fundamental, Hz
  double t60_fundamental = 4.0;  // seconds for the fundamental to fall 60 dB
  double t60_high = 1.0;         // the same at high_hz
  double high_hz = 3000.0;
  double inharmonicity = 0.0;  // B in f_k = k f0 sqrt(1 + B k^2); 0 for plain strings
};

// How the string is struck. The excitation is fed into the loop as its input.
struct Pick {
  double pulse_ms = 0.1;      // width of the raised-cosine push; wider is softer
  double cutoff_hz = 1500.0;  // pick-direction low-pass; lower is darker
  double scrape = 0.0;        // level of the pick's noise burst
  double position = 0.13;     // pluck point as a fraction of the length from the bridge
  uint64_t seed = 1;
};

std::vector<double> pick_excitation(const Pick& pick, double frequency);
// A smooth, nearly sinusoidal push for natural harmonics: the fundamental with a faint octave.
std::vector<double> flageolet_excitation(double frequency, double octave_level);

// Rings the string for `seconds` with the excitation as its input.
std::vector<double> ring_string(const StringLoop& loop, const std::vector<double>& excitation,
                                double seconds);

// A real string swings in two planes whose stiffness differs a little: the second plane rings
// a hair higher and somewhat longer, which gives a plucked note its slow shimmer and its
// two-stage decay. `share` is the second plane's level.
std::vector<double> ring_two_planes(const StringLoop& loop, const std::vector<double>& excitation,
                                    double seconds, double share = 0.3);

// Adds the pickup's position comb: a pickup at `position` of the length hears every partial
// with a node there as silence.
void apply_pickup_comb(std::vector<double>& x, double frequency, double position);

}  // namespace tavrin::synth
