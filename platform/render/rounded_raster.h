#pragma once

// Rounded rectangles and circles drawn straight into an RGBA memory surface, row by row, with
// each edge pixel's coverage taken from its exact distance to the outline. The shapes the
// screens are made of cost a solid fill per row plus a few edge pixels this way, far less than
// triangles.

#include <SDL.h>

#include "platform/render/canvas.h"

namespace tavrin::render {

// `feather`: the width over which the edge fades (1 pixel; a blur for shadows).
void fill_rounded_rect_into(SDL_Surface* surface, const SDL_Rect& clip, const Rect& r,
                            double radius, Color c, double feather = 1.0);
// An outline `width` wide centred on the rectangle's edge.
void stroke_rounded_rect_into(SDL_Surface* surface, const SDL_Rect& clip, const Rect& r,
                              double radius, double width, Color c);

}  // namespace tavrin::render
