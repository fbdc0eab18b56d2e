#pragma once

// The scale guide's three colours: the root, the blue note and the scale's other notes, on the
// neck's covers and wherever a scale is shown.

#include "platform/render/canvas.h"

namespace tavrin::app {

inline constexpr render::Color SCALE_ROOT_COLOUR = render::Color::hex(0xE5484D);
inline constexpr render::Color SCALE_BLUE_COLOUR = render::Color::hex(0x3E8EDE);
inline constexpr render::Color SCALE_NOTE_COLOUR = render::Color::hex(0x46A758);

}  // namespace tavrin::app
