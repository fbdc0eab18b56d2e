#pragma once

// Triangles with per-vertex colours, drawn straight into an RGBA memory surface with exact
// sub-pixel positions. SDL's software renderer snaps vertices to whole pixels, which turns our
// one-pixel feathered edges into stairs; offscreen frames draw their meshes here instead.

#include <SDL.h>

#include <span>

namespace tavrin::render {

// Blends the triangles over the surface (SDL_PIXELFORMAT_RGBA32), inside clip. Pixels are sampled
// at their centres; an edge shared by two triangles is drawn once.
void rasterize(SDL_Surface* surface, const SDL_Rect& clip, std::span<const SDL_Vertex> vertices,
               std::span<const int> indices);

// Blends a coverage mask (w x h, one byte per pixel) in colour c with its top-left at (x, y).
void blend_mask(SDL_Surface* surface, const SDL_Rect& clip, int x, int y, int w, int h,
                const uint8_t* coverage, SDL_Color c);

}  // namespace tavrin::render
