/*
 * Computes the colour of each pixel from its position and the board's look alone. A pixel starts
 * as a blend of the light and dark ring colours, then passes through streaks, flame, pores, wear
 * and dirt, and finally the vignette, each layer working on the result of the one before.
 * Randomness comes from seeded hashes and noise, with seed offsets that keep the features from
 * copying one another. A strength of 0 in the look skips its layer.
 */
#include "tools/texture_painter/wood.h"

#include <algorithm>
#include <cmath>

#include "tools/texture_painter/noise.h"

namespace tavrin::paint {
namespace {

constexpr int PORE_CELL_W = 5, PORE_CELL_H = 22;
constexpr int SCRATCHES = 60;

double smoothstep(double a, double b, double x) {
  double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}
Rgb lerp(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb scale(const Rgb& c, double k) {
  return {c.r * k, c.g * k, c.b * k};
}

// How much of an open pore covers (x, y); pores are short dashes along the grain.
double pore_cover(const WoodLook& look, double x, double y) {
  int cx = int(std::floor(x / PORE_CELL_W)), cy = int(std::floor(y / PORE_CELL_H));
  double cover = 0.0;
  // A pore's centre can lie anywhere in its cell and the pore reaches at most 1.3 pixels sideways
  // and 8.5 along, less than one cell, so the neighbouring cells are enough to find each pore that
  // touches this point.
  for (int j = cy - 1; j <= cy + 1; ++j)
    for (int i = cx - 1; i <= cx + 1; ++i) {
      // The hash is spread evenly over 0 .. 1, so a share of 0.35 fills about 35 cells in 100.
      if (hash01(i, j, look.seed + 5) >= look.pores) continue;
      double x0 = (i + hash01(i, j, look.seed + 6)) * PORE_CELL_W;
      double y0 = (j + hash01(i, j, look.seed + 7)) * PORE_CELL_H;
      double half_len = 2.5 + 6.0 * hash01(i, j, look.seed + 8);
      double half_w = 0.7 + 0.6 * hash01(i, j, look.seed + 9);
      double dx = (x - x0) / half_w, dy = (y - y0) / half_len;
      double d = dx * dx + dy * dy;
      if (d < 1.0) cover = std::max(cover, 1.0 - d);
    }
  // The gain saturates the core (d up to 0.375) and leaves a soft rim.
  return std::min(1.0, 1.6 * cover);
}

struct Scratch {
  double x0, y0, x1, y1, strength;
};

// The second hash coordinate serves as a channel number, giving each scratch independent position,
// angle, length and strength. The list depends only on the look and the picture size.
std::vector<Scratch> scratches(const WoodLook& look, int width, int height) {
  std::vector<Scratch> all;
  for (int i = 0; i < SCRATCHES; ++i) {
    double x = width * hash01(i, 1, look.seed + 20), y = height * hash01(i, 2, look.seed + 20);
    // Mostly along the strings, where a slide or a pick drags.
    double angle = 1.5708 + (hash01(i, 3, look.seed + 20) - 0.5) * 1.2;
    double len = 20 + 140 * hash01(i, 4, look.seed + 20);
    all.push_back({x, y, x + len * std::cos(angle), y + len * std::sin(angle),
                   0.3 + 0.7 * hash01(i, 5, look.seed + 20)});
  }
  return all;
}

// Measures the distance to the nearest point of each segment and fades to nothing one pixel away.
// Taking the maximum, not the sum, keeps crossings from growing stronger than their strongest
// scratch. Lengths start at 20, so the division is never by zero.
double scratch_cover(const std::vector<Scratch>& all, double x, double y) {
  double cover = 0;
  for (const Scratch& s : all) {
    double vx = s.x1 - s.x0, vy = s.y1 - s.y0;
    double t = std::clamp(((x - s.x0) * vx + (y - s.y0) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    double dx = x - (s.x0 + t * vx), dy = y - (s.y0 + t * vy);
    double d = std::sqrt(dx * dx + dy * dy);
    if (d < 1.0) cover = std::max(cover, s.strength * (1.0 - d));
  }
  return cover;
}

// Where fingers rub most: the middle of the board at the low frets.
double wear_map(const GradientNoise& n, double u, double v) {
  // Full strength at the middle, about 0.04 at the edges (u = 0 or 1).
  double across = std::exp(-std::pow((u - 0.5) / 0.28, 2.0));
  double along = 0.0;
  for (double centre : {0.12, 0.3, 0.48, 0.66, 0.82})
    along += std::exp(-std::pow((v - centre) / 0.06, 2.0));
  double patchy = smoothstep(-0.2, 0.5, n.fbm(u * 4.0, v * 6.0, 4));
  return std::clamp(across * along * patchy, 0.0, 1.0);
}

uint8_t to_byte(double v, double dither) {
  // Clamping comes before the narrowing, since 256 would otherwise wrap round to 0.
  return uint8_t(std::clamp(std::lround(v + dither), 0L, 255L));
}

}  // namespace

// Everything is derived from absolute pixel positions, so bands meet without a seam. A call writes
// only its own rows and shares nothing else that changes.
void paint_wood_rows(const WoodLook& look, Picture& pic, int row_begin, int row_end) {
  const GradientNoise warp_noise(look.seed), fine_noise(look.seed + 1), fibre_noise(look.seed + 2),
      streak_noise(look.seed + 3), figure_noise(look.seed + 4), grime_noise(look.seed + 10);
  // Each band builds its own list, but from the same seed and size, so a scratch that crosses a
  // band border continues unbroken.
  const std::vector<Scratch> marks =
      look.grime > 0 ? scratches(look, pic.width, pic.height) : std::vector<Scratch>{};
  const double w = pic.width;
  const Rgb grime_colour{40, 33, 27};
  const Rgb worn_colour = lerp(look.early, Rgb{168, 150, 132}, 0.6);

  for (int y = row_begin; y < row_end; ++y) {
    for (int x = 0; x < pic.width; ++x) {
      // Features are scaled by the width only, so they keep their shape on a tall picture.
      const double px = x / w, py = y / w;
      const double u = x / w, v = double(y) / pic.height;

      // Grain lines wander slowly along the neck, and their spacing varies across it.
      const double warp = 0.05 * warp_noise.fbm(px * 2.0, py * 0.3, 4) +
                          0.012 * fine_noise.fbm(px * 7.0, py * 1.1, 3);
      // The whole part of this value numbers the ring and the fraction is the place within it. The
      // small factors on py stretch the noise along the neck, which is what makes it read as
      // grain.
      const double ring = (px + warp) * look.rings_across +
                          2.5 * warp_noise.fbm(px * 2.5 + 31, py * 0.12, 3) +
                          0.25 * fine_noise.fbm(px * 16, py * 0.45, 3);
      const double f = ring - std::floor(ring);
      // Hashing the ring number keeps tone and line constant along the whole ring, however it
      // wanders.
      const double ring_id = std::floor(ring);
      // Each ring has its own tone and a thin dark line of late wood of its own strength.
      const double tone = hash01(int32_t(ring_id), 0, look.seed + 40) - 0.5;
      const double line_strength = 0.4 + 0.6 * hash01(int32_t(ring_id), 1, look.seed + 40);
      const double line_width = 0.06 + 0.12 * hash01(int32_t(ring_id), 2, look.seed + 40);
      // The dark line peaks at 0.85 of the ring: a value of 12.85 is the darkest spot of ring 12.
      const double late = line_strength * std::exp(-std::pow((f - 0.85) / line_width, 2.0));
      // The same warp in pixels, so fibres and pores bend with the rings.
      const double xw = x + warp * w;
      const double fibre = fibre_noise.fbm(xw / 1.7, y / 45.0, 3);
      // 1 is the pure light colour and 0 the pure dark one. With tone and fibre at 0, plain wood
      // gets 0.75 and a full-strength line gets 0.
      double t = std::clamp(0.75 - 0.75 * late + 0.35 * tone + 0.16 * fibre, 0.0, 1.0);
      Rgb c = lerp(look.late, look.early, t);

      if (look.streaks > 0) {
        // Positive noise lightens and reddens the wood; negative noise darkens it and adds blue.
        double s = streak_noise.fbm(px * 3.0 + warp * 8, py * 0.12, 4);
        c = scale(c, 1.0 + 0.3 * look.streaks * s);
        c.r += 10 * look.streaks * std::max(0.0, s);
        c.b += 6 * look.streaks * std::max(0.0, -s);
      }
      if (look.flame > 0) {
        // Curly maple: bands across the grain that seem to shift with the light.
        double phase = py * 70.0 + 9.0 * figure_noise.fbm(px * 2.0, py * 1.2, 4) + px * 5.0;
        double shimmer = smoothstep(-0.1, 0.6, figure_noise.fbm(px * 1.2, py * 0.5, 3));
        c = scale(c, 1.0 + 0.05 * look.flame * std::sin(phase) * shimmer);
      }
      // Pores open mostly in the early wood, so they gather in bands along the grain.
      double pore = look.pores > 0 ? pore_cover(look, xw, y) * (1.0 - 0.7 * late) : 0.0;
      c = lerp(c, look.pore, 0.75 * pore);

      if (look.grime > 0) {
        // Wear is blended first, so that smudges, edge dirt, specks and scratches lie on top of
        // the rubbed patches.
        double wear = wear_map(grime_noise, u, v);
        c = lerp(c, worn_colour, 0.6 * look.grime * wear);
        double smudge = smoothstep(0.1, 0.7, grime_noise.fbm(px * 2.5 + 40, py * 2.5, 6, 0.6));
        double prints = smoothstep(0.25, 0.75, grime_noise.fbm(px * 9.0 - 13, py * 9.0, 4));
        c = lerp(c, grime_colour, look.grime * (0.5 * smudge + 0.25 * prints));
        // The fourth power keeps this dirt near the sides: 0.06 halfway out from the middle, 1 at
        // the edge.
        double edge = std::pow(std::abs(2.0 * u - 1.0), 4.0);
        c = lerp(c, grime_colour, 0.45 * look.grime * edge);
        // Halving the integer coordinates gives each 2 by 2 block one hash, so specks are two
        // pixels wide.
        if (hash01(x / 2, y / 2, look.seed + 30) < 0.006 * look.grime) c = scale(c, 0.55);
        double mark = scratch_cover(marks, x, y);
        c = lerp(c, Rgb{175, 150, 125}, 0.45 * look.grime * mark);
      }

      // From 1 at the centre down to 0.52 in the corners.
      const double vignette = 1.0 - 0.38 * std::pow(std::abs(2.0 * u - 1.0), 3.0) -
                              0.1 * std::pow(std::abs(2.0 * v - 1.0), 4.0);
      c = scale(c, vignette);
      // Up to half a step either way breaks up banding in slow gradients; sharing one value across
      // the channels avoids coloured speckle.
      const double dither = hash01(x, y, look.seed + 99) - 0.5;
      uint8_t* p = &pic.rgb[(size_t(y) * pic.width + x) * 3];
      p[0] = to_byte(c.r, dither);
      p[1] = to_byte(c.g, dither);
      p[2] = to_byte(c.b, dither);
    }
  }
}

WoodLook fretboard_look(int number) {
  // Values follow the field order of WoodLook: three colours, rings, pores, flame, streaks, grime,
  // seed. An unknown number falls back to rosewood.
  switch (number) {
    case 1:  // maple
      return {{242, 212, 165}, {196, 146, 90}, {176, 124, 72}, 26, 0.01, 1.0, 0.3, 0.0, 2002};
    case 2:  // an old, much played board
      return {{126, 90, 60}, {70, 46, 31}, {38, 26, 19}, 30, 0.18, 0.0, 0.5, 1.0, 3003};
    case 0:
    default:  // rosewood
      return {{100, 58, 38}, {42, 22, 15}, {20, 11, 8}, 34, 0.35, 0.0, 1.0, 0.0, 1001};
  }
}

}  // namespace tavrin::paint
