#pragma once

// The noise of a pluck that the string does not carry on: a pick scraping over the winding, a
// fingertip and a nail leaving the string. It sounds once, outside the string's loop.

#include <cstdint>
#include <vector>

namespace tavrin::synth {

struct PluckNoise {
  double attack_ms = 1.0;   // rise from silence
  double decay_ms = 4.0;    // time for the tail to fall to a third (1/e)
  double length_ms = 15.0;  // gone after this
  double low_hz = 800.0;    // the band the scrape fills
  double high_hz = 9000.0;
  // How much of the note's first 30 ms it makes up, in dB (-18: a bright pick).
  double share_db = -18.0;
  uint64_t seed = 1;
};

// Adds the noise from the start of `note`, levelled against the note's own first 30 ms.
void add_pluck_noise(std::vector<double>& note, const PluckNoise& noise);

}  // namespace tavrin::synth
