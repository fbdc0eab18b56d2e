/*
 * Builds smooth noise from a hash of lattice points, with no tables or stored state besides the
 * seed. The hash picks a gradient direction at each corner of a cell, `at` blends the four corner
 * values, and `fbm` adds up layers of that under different seeds.
 */
#include "tools/texture_painter/noise.h"

#include <cmath>

namespace tavrin::paint {
namespace {

uint32_t mix(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// The slope is zero at 0 and 1, so neighbouring cells join without a visible crease.
double fade(double t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}

double gradient(int32_t ix, int32_t iy, uint32_t seed, double dx, double dy) {
  double angle = hash01(ix, iy, seed) * 6.283185307179586;
  return std::cos(angle) * dx + std::sin(angle) * dy;
}

}  // namespace

double hash01(int32_t x, int32_t y, uint32_t seed) {
  return mix(x, y, seed) * (1.0 / 4294967296.0);
}

double GradientNoise::at(double x, double y) const {
  // Floor, not a plain cast, keeps cells even below zero: -0.25 falls in cell -1 with offset 0.75.
  double fx = std::floor(x), fy = std::floor(y);
  int32_t ix = int32_t(fx), iy = int32_t(fy);
  double dx = x - fx, dy = y - fy;
  double n00 = gradient(ix, iy, seed_, dx, dy);
  double n10 = gradient(ix + 1, iy, seed_, dx - 1, dy);
  double n01 = gradient(ix, iy + 1, seed_, dx, dy - 1);
  double n11 = gradient(ix + 1, iy + 1, seed_, dx - 1, dy - 1);
  double u = fade(dx), v = fade(dy);
  double a = n00 + u * (n10 - n00);
  double b = n01 + u * (n11 - n01);
  // With unit gradients the blend stays within about 0.71 either way, so this factor stretches it
  // to about 1.
  return 1.41 * (a + v * (b - a));
}

double GradientNoise::fbm(double x, double y, int octaves, double gain) const {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // Each octave is shifted so the layers do not line up at the origin.
    sum += amp * GradientNoise(seed_ + 101u * o).at(x + 17.3 * o, y - 9.1 * o);
    norm += amp;
    amp *= gain;
    x *= 2.03;
    y *= 2.03;
  }
  // Dividing by the summed weights (1.75 for three octaves at gain 0.5) keeps the range of a
  // single layer; at least one octave is needed, or this is 0 / 0.
  return sum / norm;
}

}  // namespace tavrin::paint
