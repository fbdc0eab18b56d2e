#pragma once

// Seeded gradient noise for painting: smooth, deterministic, the same on every build.

#include <cstdint>

namespace tavrin::paint {

class GradientNoise {
 public:
  explicit GradientNoise(uint32_t seed) : seed_(seed) {}
  // About -1 .. 1, smooth, one feature per unit.
  double at(double x, double y) const;
  // Fractal sum of `octaves` layers, each twice as fine and `gain` as strong.
  double fbm(double x, double y, int octaves, double gain = 0.5) const;

 private:
  uint32_t seed_;
};

// A well-mixed hash of a lattice point, in [0, 1).
double hash01(int32_t x, int32_t y, uint32_t seed);

}  // namespace tavrin::paint
