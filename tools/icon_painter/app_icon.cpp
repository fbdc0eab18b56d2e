#include "tools/icon_painter/app_icon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrin::paint {

namespace {

struct Rgba {
  double r, g, b, a;  // premultiplied, 0 .. 1
};

Rgba colour(uint32_t hex, double alpha = 1) {
  return {((hex >> 16) & 255) / 255.0 * alpha, ((hex >> 8) & 255) / 255.0 * alpha,
          (hex & 255) / 255.0 * alpha, alpha};
}

Rgba mix(uint32_t a, uint32_t b, double t) {
  Rgba x = colour(a), y = colour(b);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, 1};
}

// `top` laid over `under` with `cover` (0 .. 1) of its area.
void over(Rgba& under, const Rgba& top, double cover) {
  const double k = std::clamp(cover, 0.0, 1.0);
  const double keep = 1 - top.a * k;
  under = {top.r * k + under.r * keep, top.g * k + under.g * keep, top.b * k + under.b * keep,
           top.a * k + under.a * keep};
}

// Signed distance to a rounded rectangle centred at (cx, cy) with half sizes hw, hh.
double rounded_box(double x, double y, double cx, double cy, double hw, double hh, double r) {
  const double qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - r;
}

// Inside for negative distances, with a one-sample soft edge.
double inside(double distance, double edge) {
  return std::clamp(0.5 - distance / edge, 0.0, 1.0);
}

constexpr double BOARD_LEFT = 0.25, BOARD_RIGHT = 0.75;
constexpr std::array<double, 3> FRETS = {0.27, 0.53, 0.79};
constexpr int STRINGS = 6;

double string_x(int s) {  // s = 0 is the high E, on the right as the player sees it
  return BOARD_RIGHT - 0.05 - s * (BOARD_RIGHT - BOARD_LEFT - 0.10) / (STRINGS - 1);
}

// One sample of the icon at (x, y) in the unit square; `edge` is one sample's width.
Rgba sample(double x, double y, double edge) {
  Rgba px{0, 0, 0, 0};
  const double tile = inside(rounded_box(x, y, 0.5, 0.5, 0.46, 0.46, 0.2), edge);
  if (tile <= 0) return px;
  over(px, mix(0x2A2F37, 0x121417, y), 1);

  const double board = inside(std::max(BOARD_LEFT - x, x - BOARD_RIGHT), edge);
  if (board > 0) {
    // Rosewood, darker towards the edges and with a faint grain along the neck.
    const double across = (x - BOARD_LEFT) / (BOARD_RIGHT - BOARD_LEFT);
    const double shade = 0.75 + 0.25 * std::sin(across * M_PI);
    const double grain = 0.04 * std::sin(across * 57 + std::sin(y * 9) * 2);
    Rgba wood = mix(0x3B2418, 0x5A3826, std::clamp(shade - 0.5 + grain, 0.0, 1.0));
    over(px, wood, board);
  }
  for (double f : FRETS) {
    const double d = std::abs(y - f) - 0.014;
    const double wire = inside(std::max(d, std::max(BOARD_LEFT - x, x - BOARD_RIGHT)), edge);
    over(px, mix(0xE6EAF0, 0x8E96A3, std::clamp((y - f + 0.014) / 0.028, 0.0, 1.0)), wire);
  }
  over(px, mix(0xF4EFE2, 0xCFC6B0, std::clamp((y - 0.62) / 0.08, 0.0, 1.0)),
       inside(std::hypot(x - 0.5, y - 0.66) - 0.042, edge));

  // The pressed cell: string 3 between the first and second wire.
  const double cx = string_x(2), cy = (FRETS[0] + FRETS[1]) / 2;
  const double r = std::hypot(x - cx, y - cy);
  const double glow = std::exp(-std::pow(r / 0.11, 2)) * 0.85;
  over(px, colour(0xF2A33A), glow * board);

  for (int s = 0; s < STRINGS; ++s) {
    const double half = 0.005 + 0.0022 * s;
    const double d = std::abs(x - string_x(s)) - half;
    const double wound = s >= 3 ? 1 : 0;
    // Lit along the middle, darker at the sides: a round wire.
    const double t = std::clamp(std::abs(x - string_x(s)) / half, 0.0, 1.0);
    Rgba metal = wound ? mix(0xE2C48E, 0x8A6A3C, t) : mix(0xF2F4F7, 0x9AA3AE, t);
    over(px, metal, inside(d, edge));
  }
  over(px, colour(0xF2A33A), inside(r - 0.045, edge));
  over(px, colour(0xFFE2B0), inside(r - 0.018, edge) * 0.9);

  px = {px.r * tile, px.g * tile, px.b * tile, px.a * tile};
  return px;
}

}  // namespace

RgbaPicture paint_app_icon(int size) {
  RgbaPicture pic;
  pic.size = size;
  pic.rgba.assign(size_t(size) * size * 4, 0);
  constexpr int GRID = 4;
  const double step = 1.0 / (size * GRID);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      Rgba sum{0, 0, 0, 0};
      for (int j = 0; j < GRID; ++j)
        for (int i = 0; i < GRID; ++i) {
          Rgba s = sample((px * GRID + i + 0.5) * step, (py * GRID + j + 0.5) * step, step);
          sum = {sum.r + s.r, sum.g + s.g, sum.b + s.b, sum.a + s.a};
        }
      const double n = GRID * GRID;
      const double a = sum.a / n;
      uint8_t* out = &pic.rgba[(size_t(py) * size + px) * 4];
      auto straight = [&](double c) {
        return uint8_t(std::lround(a > 0 ? std::clamp(c / n / a, 0.0, 1.0) * 255 : 0));
      };
      out[0] = straight(sum.r);
      out[1] = straight(sum.g);
      out[2] = straight(sum.b);
      out[3] = uint8_t(std::lround(std::clamp(a, 0.0, 1.0) * 255));
    }
  return pic;
}

}  // namespace tavrin::paint
