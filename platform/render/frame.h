#pragma once

// The logical frame every screen is laid out in, held upright: positions and sizes are in its
// units whatever the window or surface it is drawn to.

#include "platform/core/vec2.h"
#include "platform/render/canvas.h"

namespace tavrin::render {

inline constexpr int FRAME_WIDTH = 720;
inline constexpr int FRAME_HEIGHT = 1280;
inline constexpr Vec2 FRAME_SIZE{FRAME_WIDTH, FRAME_HEIGHT};
inline constexpr Rect FRAME{0, 0, FRAME_WIDTH, FRAME_HEIGHT};

}  // namespace tavrin::render
