#pragma once

// Opaque pictures drawn into an RGBA memory surface without going through SDL's software
// renderer, which scales a picture reaching past the surface into a whole temporary copy every
// frame. The scaled rows are kept between frames: a neck background that only scrolls costs a row
// copy per frame. Sampling is the software renderer's bilinear one (7-bit weights, first and last
// pixels on the picture's corners), so a picture looks the same whichever way it was drawn.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/canvas.h"

namespace tavrin::render {

// True when every pixel of the picture is fully opaque.
bool is_opaque(const Image& img);

// One picture at one drawn size, its rows scaled on first use.
class ScaledPicture {
 public:
  // Draws img, which must be opaque, scaled to dst (device pixels) inside clip. The sampling
  // depends on dst's size only, so a picture partly outside the clip or the surface shows the
  // same pixels as it would whole.
  void draw(SDL_Surface* surface, const SDL_Rect& clip, const Image& img, const SDL_Rect& dst);

 private:
  void resize(const Image& img, int width, int height);
  const uint32_t* row(const Image& img, int y);

  int width_ = 0, height_ = 0;
  std::vector<uint32_t> cols_;      // per column: source index << 7 | weight of the next one
  std::vector<uint16_t> mixed_;     // one source row pair mixed vertically, 4 channels a pixel
  std::vector<uint32_t> pixels_;    // width_ * height_ when kept, else one row
  std::vector<uint8_t> row_ready_;  // per row, when kept
  bool kept_ = false;
};

}  // namespace tavrin::render
