#pragma once

// Procedural fretboard wood: growth-ring grain running along the neck (top to bottom of the
// picture), fibres and pores that follow the grain, figure, colour streaks, an edge vignette,
// and for an old board: grime, worn patches under the fingers, and scratches.

#include <cstdint>
#include <vector>

namespace tavrin::paint {

struct Rgb {
  double r, g, b;
};

struct WoodLook {
  Rgb early;            // the light part of a growth ring
  Rgb late;             // the dark part
  Rgb pore;             // inside an open pore
  double rings_across;  // grain lines across the width
  double pores;         // share of pore cells that hold a pore, 0 .. 1
  double flame;         // cross-grain shimmer of figured maple, 0 .. 1
  double streaks;       // slow colour streaks of rosewood, 0 .. 1
  double grime;         // 0 for a new board, 1 for a worn and dirty one
  uint32_t seed;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel
};

// Paints one row band [row_begin, row_end) into `picture` (already sized); bands are
// independent, so several threads may paint one picture.
void paint_wood_rows(const WoodLook& look, Picture& picture, int row_begin, int row_end);

// The three boards the settings offer: 0 dark rosewood, 1 light maple, 2 worn and dirty.
WoodLook fretboard_look(int number);

}  // namespace tavrin::paint
