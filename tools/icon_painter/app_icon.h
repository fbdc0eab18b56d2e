#pragma once

// The app icon: a piece of the neck seen from the player's side (dark wood, three fret wires,
// a pearl dot, six strings that thicken from high to low) on a dark rounded square, with one
// cell pressed and glowing in the accent colour.

#include <cstdint>
#include <vector>

namespace tavrin::paint {

struct RgbaPicture {
  int size = 0;               // square
  std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel, straight alpha
};

// The icon at `size` x `size` pixels; each pixel averages a grid of samples, so edges stay
// smooth at 48 pixels as at 256.
RgbaPicture paint_app_icon(int size);

}  // namespace tavrin::paint
