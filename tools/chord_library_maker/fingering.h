#pragma once

// Chooses the fingers for a fret shape: the easiest hand that keeps every rule (one fret per
// finger, fingers in fret order, barres only over strings fretted at or above them).

#include <optional>

#include "tools/chord_library_maker/voicing.h"

namespace chord_maker {

// nullopt when no four-finger hand can hold the shape.
std::optional<Fingering> best_fingering(const StringArray& relative_frets);

}  // namespace chord_maker
