#pragma once

// The fret geometry every part of the neck relies on, and its measurement.

#include "platform/scene/scene_tree.h"

namespace tavrin::app {

// The bottom bar covers this much of the 1280-unit frame, expanded or compact.
inline constexpr double EXPANDED_BAR_HEIGHT = 240;
inline constexpr double COMPACT_BAR_HEIGHT = 114;
inline constexpr int CELLS_PER_STRING = 25;
inline constexpr int FRET_WIRES = 25;  // wires 1..25 below the nut "0"

// Reads the fret wires of the current screen (group "frets", whose common parent is the fret
// container): one fret's height is the y of the container's second child, and a fretless slide
// travels 14 of them per 1.0 of pitch scale. Updates global's current_fret_distance and
// current_slide_step_by_fret_distance; leaves them as they are when the screen has no frets.
void get_current_fret_distance(scene::SceneTree& tree);

}  // namespace tavrin::app
