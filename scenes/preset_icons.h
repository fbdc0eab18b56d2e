#pragma once

// Vector icons of the preset screens, drawn into a square in the given colour.

#include "platform/render/canvas.h"

namespace tavrin::app {

void draw_pencil_icon(render::Canvas& c, const render::Rect& r, render::Color ink);
void draw_plus_icon(render::Canvas& c, const render::Rect& r, render::Color ink);

}  // namespace tavrin::app
