#include "scenes/guitar/natural_harmonics.h"

#include <cmath>
#include <numbers>

namespace tavrin::app {

namespace {

// The wires a guitarist plays harmonics over, and the partial each one sounds. The others lie
// too far from any node of a partial strong enough to be heard (or, like the 2nd or the 15th,
// near the nodes of partials too high and weak to ring).
struct Node {
  int fret;
  int partial;
};
constexpr Node NODES[] = {{3, 6},  {4, 5},  {5, 4},  {7, 3}, {9, 5},
                          {12, 2}, {16, 5}, {19, 3}, {24, 4}};

// How much a wire that misses the node by a fraction of the partial's half wavelength takes
// from it: the finger there damps the partial too.
constexpr double DB_PER_MISS = 100.0;

// Where along the string a pick or a finger strikes it, as a share of its length from the
// bridge.
constexpr double PLUCK_AT = 0.13;

// How strongly a pluck there moves partial k, as a pickup or a microphone hears it (the
// string's velocity): sin(k pi b) / k.
double partial_strength(int k) {
  return std::sin(k * std::numbers::pi * PLUCK_AT) / k;
}

}  // namespace

NaturalHarmonic natural_harmonic_over_fret(int fret) {
  for (const Node& n : NODES) {
    if (n.fret != fret) continue;
    // Where the wire lies, as a share of the string from the nut.
    const double at = 1.0 - std::exp2(-fret / 12.0);
    const double miss = std::abs(at * n.partial - std::round(at * n.partial));
    // A higher harmonic is struck weaker, and rings weaker still where the wire is off its node.
    return {n.partial, 20.0 * std::log10(partial_strength(n.partial) / partial_strength(2)) -
                           DB_PER_MISS * miss};
  }
  return {};
}

}  // namespace tavrin::app
