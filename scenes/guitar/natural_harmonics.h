#pragma once

// What a finger resting on a string over a fret wire leaves ringing when the string is struck:
// the partial whose node lies under the wire (the octave over the 12th fret, the twelfth over the
// 7th and 19th, two octaves over the 5th and 24th, ...). Over a wire with no usable node the
// finger damps every partial: a dead touch.

namespace tavrin::app {

struct NaturalHarmonic {
  int partial = 0;      // times the open string's frequency; 0 over a wire without a node
  double level_db = 0;  // against the harmonic over the 12th fret
};

// Over fret wire `fret` (1 .. 24: the wire at the far end of fret `fret` from the nut).
NaturalHarmonic natural_harmonic_over_fret(int fret);

}  // namespace tavrin::app
