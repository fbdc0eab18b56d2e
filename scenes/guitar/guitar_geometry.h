#pragma once

// The geometry of the neck and the bar that the screen, its cells and the gestures rely on.

#include <array>

#include "platform/render/frame.h"

namespace tavrin::app {

// The bar's rows, from the bottom of the 1280-unit frame: the panel toggles with the type's
// buttons, the open strings (only in the expanded bar), then the round buttons (volume, pedal,
// looper, record, the take's timer and the neck's scroll). Nothing of the bar lies over the neck:
// the cells under it are hidden.
inline constexpr double BUTTON_ROW_HEIGHT = 114;
inline constexpr double OPEN_STRING_ROW_HEIGHT = 126;
inline constexpr double ROUND_ROW_HEIGHT = 110;
inline constexpr double COMPACT_BAR_HEIGHT = BUTTON_ROW_HEIGHT + ROUND_ROW_HEIGHT;
inline constexpr double EXPANDED_BAR_HEIGHT = COMPACT_BAR_HEIGHT + OPEN_STRING_ROW_HEIGHT;
// The round buttons' side, their margin at the frame's edge and the gap between them.
inline constexpr double ROUND_SIDE = 96;
inline constexpr double ROUND_MARGIN = 14;
inline constexpr double ROUND_GAP = 14;
// While the fret-position buttons (A to D) or their editor show, they take a row of their own
// on top of the bar, and the cells under it are hidden too.
inline constexpr double FRETPOS_ROW_HEIGHT = 110;

// The left edge of round slot `i` of the row (0 at the sixth string's edge of the frame, which
// `right_hand` puts on the right); the neck's scroll button takes the first string's edge.
inline constexpr double round_slot_x(int i, bool right_hand) {
  const double from_edge = ROUND_MARGIN + i * (ROUND_SIDE + ROUND_GAP);
  return right_hand ? render::FRAME_WIDTH - from_edge - ROUND_SIDE : from_edge;
}
inline constexpr double scroll_button_x(bool right_hand) {
  return right_hand ? ROUND_MARGIN : render::FRAME_WIDTH - ROUND_MARGIN - ROUND_SIDE;
}
// The top of the round buttons in the bar that starts at `bar_top`.
inline constexpr double round_row_y(double bar_top) {
  return bar_top + (ROUND_ROW_HEIGHT - ROUND_SIDE) / 2;
}
// The take's timer between the fourth round slot (the record button's) and the scroll button.
inline constexpr double TIMER_WIDTH = 160;
inline constexpr double TIMER_HEIGHT = 72;
inline constexpr render::Rect round_row_timer(bool right_hand, double bar_top) {
  const double after_slots = ROUND_MARGIN + 4 * ROUND_SIDE + 3 * ROUND_GAP;
  const double before_scroll = render::FRAME_WIDTH - ROUND_MARGIN - ROUND_SIDE;
  const double from_edge = (after_slots + before_scroll - TIMER_WIDTH) / 2;
  const double x = right_hand ? render::FRAME_WIDTH - from_edge - TIMER_WIDTH : from_edge;
  return {x, round_row_y(bar_top) + (ROUND_SIDE - TIMER_HEIGHT) / 2, TIMER_WIDTH, TIMER_HEIGHT};
}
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
