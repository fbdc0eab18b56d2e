#pragma once

// How often a slow indicator is drawn (the take's beating dot, the looper's turning arrows, a
// struck string's glow settling): enough for the eye, a quarter of the display's frames. Each
// draws only its own rectangle (widened by INDICATOR_MARGIN for soft edges), so a take, a loop or
// a ringing chord costs a small share of one core.

#include "platform/render/canvas.h"
#include "platform/ui/control.h"

namespace tavrin::app {

inline constexpr double INDICATOR_STEPS_PER_SECOND = 15;
inline constexpr double INDICATOR_MARGIN = 8;

// The rectangle an indicator redraws: `c` as drawn now, widened by the margin.
inline render::Rect indicator_area(const ui::Control& c) {
  const render::Rect r = c.frame_rect();
  return {r.x - INDICATOR_MARGIN, r.y - INDICATOR_MARGIN, r.w + 2 * INDICATOR_MARGIN,
          r.h + 2 * INDICATOR_MARGIN};
}

}  // namespace tavrin::app
