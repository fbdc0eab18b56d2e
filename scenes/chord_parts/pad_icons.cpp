/*
 * Draws the pad's icons from lines, circles and polygons. Each function takes the centre m and
 * half side s of the largest square that fits the middle of the given rect, and sizes its shapes
 * as fractions of s, so an icon keeps its proportions at any size. Nothing is kept between calls.
 */
#include "scenes/chord_parts/pad_icons.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrin::app {

using render::Color;
using render::Rect;

namespace {
struct Box {
  Vec2 m;
  double s;  // half the side
};
Box box(const Rect& r) {
  return {r.center(), std::min(r.w, r.h) / 2};
}
}  // namespace

void draw_swap_icon(render::Canvas& c, const Rect& r, Color col) {
  const auto [m, s] = box(r);
  const double w = s * 0.62, t = s * 0.11;
  // Up on the left, down on the right: two blocks changing places.
  for (int side : {-1, 1}) {
    // The sign picks both place and direction: -1 is the left arrow with its tip at m.y + w, 1 the
    // right arrow with its tip at m.y - w. The shaft stops s * 0.2 before the tip, inside the head
    // of depth s * 0.3, so no gap shows.
    const double x = m.x + side * s * 0.3;
    const double tip = m.y - side * w, tail = m.y + side * w;
    c.line({x, tail}, {x, tip + side * s * 0.2}, t, col);
    std::array<Vec2, 3> head{Vec2{x, tip}, Vec2{x - s * 0.24, tip + side * s * 0.3},
                             Vec2{x + s * 0.24, tip + side * s * 0.3}};
    c.fill_polygon(head, col);
  }
}

void draw_plus_icon(render::Canvas& c, const Rect& r, Color col) {
  const auto [m, s] = box(r);
  c.line({m.x - s * 0.6, m.y}, {m.x + s * 0.6, m.y}, s * 0.16, col);
  c.line({m.x, m.y - s * 0.6}, {m.x, m.y + s * 0.6}, s * 0.16, col);
}

void draw_pencil_icon(render::Canvas& c, const Rect& r, Color col) {
  const auto [m, s] = box(r);
  // Both vectors have length 1 and stand at right angles, so the factors below are true lengths
  // along and across the pencil.
  const Vec2 d{0.7071, -0.7071};  // along the pencil, towards its end
  const Vec2 n{0.7071, 0.7071};
  const Vec2 tip = m - d * (s * 0.72);
  const Vec2 base = tip + d * (s * 0.36);
  const Vec2 end = m + d * (s * 0.72);
  const double half = s * 0.17;
  std::array<Vec2, 4> body{base + n * half, end + n * half, end - n * half, base - n * half};
  c.fill_polygon(body, col);
  std::array<Vec2, 3> point{tip, base + n * half, base - n * half};
  c.fill_polygon(point, col);
}

void draw_sound_icon(render::Canvas& c, const Rect& r, Color col) {
  const auto [m, s] = box(r);
  const double t = s * 0.09;
  const int steps = 18;
  Vec2 last{m.x - s * 0.75, m.y};
  for (int i = 1; i <= steps; ++i) {
    const double u = double(i) / steps;
    // Zero at both ends and 1 in the middle, which pins the string at its end points. The 18 steps
    // cover three full waves, six lines to a wave.
    const double envelope = std::sin(u * 3.14159265358979);
    const Vec2 p{m.x - s * 0.75 + u * s * 1.5,
                 m.y + std::sin(u * 6 * 3.14159265358979) * s * 0.4 * envelope};
    c.line(last, p, t, col);
    last = p;
  }
  c.fill_circle({m.x - s * 0.75, m.y}, t * 1.2, col);
  c.fill_circle({m.x + s * 0.75, m.y}, t * 1.2, col);
}

}  // namespace tavrin::app
