#pragma once

// Ranks voicings the way a guitarist picks them and chooses the few an entry shows: the standard
// open shape first where there is one, then full barres, root in the bass, full and easy hands,
// spread over the neck.

#include <string>
#include <vector>

#include "tools/chord_library_maker/chord_formulas.h"
#include "tools/chord_library_maker/voicing.h"

namespace chord_maker {

// Fills in each voicing's score.
void score_voicings(const ChordTones& tones, const std::string& root_name,
                    const std::string& suffix, std::vector<Voicing>& voicings);

// The `count` voicings of an entry, in non-decreasing base fret (ties in rank order).
std::vector<Voicing> choose_positions(std::vector<Voicing> scored, int count);

}  // namespace chord_maker
