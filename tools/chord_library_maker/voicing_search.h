#pragma once

// Every playable voicing of a chord: each sounding note a chord tone, every required tone
// present, the right bass, 3 to 6 strings, within four frets, and a hand that can hold it.

#include <vector>

#include "tools/chord_library_maker/chord_formulas.h"
#include "tools/chord_library_maker/voicing.h"

namespace chord_maker {

std::vector<Voicing> playable_voicings(const ChordTones& tones);

}  // namespace chord_maker
