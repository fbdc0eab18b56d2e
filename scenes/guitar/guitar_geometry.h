#pragma once

// The geometry of the neck and the bar that the screen, its cells and the gestures rely on.

#include <array>

namespace tavrin::app {

// The bottom bar covers this much of the 1280-unit frame, expanded or compact.
inline constexpr double EXPANDED_BAR_HEIGHT = 240;
inline constexpr double COMPACT_BAR_HEIGHT = 114;
// The layers over the neck: the bar with its panels, and over those the notes and popups.
inline constexpr int BAR_LAYER = 1;
inline constexpr int NOTE_LAYER = 2;
inline constexpr int CELLS_PER_STRING = 25;
inline constexpr int FRET_WIRES = 25;  // wires 1..25 below the nut "0"
// The scroll slider's layout range ends here; the neck's length on screen limits it further.
inline constexpr double SCROLL_REACH = 7000;
// The view's centre sits this far below its top, in screen units.
inline constexpr double VIEW_HALF_HEIGHT = 640;
// The position dots: midway in the spaces of frets 3, 5, 7, 9, 12, 15, 17, 19 and 21, in fret
// distances.
inline constexpr std::array<double, 9> DOT_FRETS{2.5, 4.5, 6.5, 8.5, 11.5, 14.5, 16.5, 18.5, 20.5};

}  // namespace tavrin::app
