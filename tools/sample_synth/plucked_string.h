#pragma once

// Extended Karplus-Strong string: a delay loop tuned to a fraction of a sample, a loss filter
// fitted so that each partial dies in the time its frequency gives it, and an optional
// dispersion all-pass chain that stretches the partials of stiff (wound) strings.

#include <cstdint>
#include <vector>

namespace tavrin::synth {

// How long a partial rings, by its frequency f in Hz:
//   1 / T60(f) = 1 / t60_fundamental + per_khz (f - f0) / 1000 + per_khz2 ((f / 1000)^2 - (f0 /
//   1000)^2)
// The first term is the bridge and the air, the second the string's inner friction, the third
// the losses that grow with bending. Every term is in 1/s, so a law holds across the neck.
struct DecayLaw {
  double t60_fundamental = 4.0;
  double per_khz = 0.2;
  double per_khz2 = 0.02;

  double t60(double hz, double f0) const;
  DecayLaw scaled(double factor) const;  // every T60 `factor` times as long
};

struct StringLoop {
  double frequency = 110.0;  // the fundamental, Hz
  DecayLaw decay;
  double inharmonicity = 0.0;  // B in f_k = k f0 sqrt(1 + B k^2); 0 for plain strings
};

// How the string is set going: a push at a point of the string, with the width of whatever
// pushes it. The excitation is fed into the loop as its input.
struct Pluck {
  double pulse_ms = 0.1;   // duration of the push; longer is softer
  double position = 0.13;  // pluck point as a fraction of the length from the bridge
  double width = 0.015;    // the pick's or the finger's contact, as a fraction of the length
  // Above this partial the push's spectrum falls 6 dB an octave, as a string bent round a
  // pick and heard by its speed does; it belongs to the note, so it rises with the pitch.
  double rolloff_partial = 4.0;
  // The string slipping off a nail or a pick's edge: a last, short push that keeps the top of
  // the spectrum flat.
  double snap_share = 0.0;
  double snap_ms = 0.04;
  // A nail's click rings about this many Hz (its band as narrow as snap_q says); 0 for a
  // pick's edge, whose snap keeps the top flat.
  double snap_hz = 0.0;
  double snap_q = 3.0;
};

std::vector<double> pluck_excitation(const Pluck& pluck, double frequency);
// A smooth push for natural harmonics: partials 1..levels.size() at the given levels, and next
// to nothing above them.
std::vector<double> flageolet_excitation(double frequency, const std::vector<double>& levels);

// Rings the string for `seconds` with the excitation as its input.
std::vector<double> ring_string(const StringLoop& loop, const std::vector<double>& excitation,
                                double seconds);

// A real string swings in two planes. The one across the top feeds the bridge and dies sooner;
// its partials sit a fixed number of Hz off the main plane's, so the two beat at one slow rate
// on every partial at once (a shimmer) instead of a rate growing with the partial (a sweep).
struct SecondPlane {
  double share = 0.2;      // its level in the sum
  double offset_hz = 0.3;  // how far its partials sit above the main plane's
  double t60_scale = 0.7;  // its decay times against the main plane's
};
std::vector<double> ring_two_planes(const StringLoop& loop, const std::vector<double>& excitation,
                                    double seconds, const SecondPlane& plane);

// The pickup hears the string over a short stretch of its length at `position`: each partial
// with a node near there comes out weak, but never quite silent.
void apply_pickup(std::vector<double>& x, double frequency, double position, double width);

}  // namespace tavrin::synth
