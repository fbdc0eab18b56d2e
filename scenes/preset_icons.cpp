/*
 * Draws two flat icons in a single ink, each centred in its rectangle and scaled from the shorter
 * side.
 */
#include "scenes/preset_icons.h"

#include <algorithm>
#include <array>

namespace tavrin::app {

void draw_pencil_icon(render::Canvas& c, const render::Rect& r, render::Color ink) {
  const double s = std::min(r.w, r.h);
  const Vec2 m = r.center();
  // A slanted body from the top right down to its point at the bottom left.
  const Vec2 a{m.x + s * 0.26, m.y - s * 0.34}, b{m.x + s * 0.36, m.y - s * 0.24};
  const Vec2 d{m.x - s * 0.2, m.y + s * 0.22}, e{m.x - s * 0.3, m.y + s * 0.12};
  const Vec2 tip{m.x - s * 0.34, m.y + s * 0.32};
  // The corners must go round the outline in this order; swapping two would make the sides cross.
  const std::array<Vec2, 4> body{a, b, d, e};
  c.fill_polygon(body, ink);
  // The point shares the edge from e to d with the body, so the two polygons meet.
  const std::array<Vec2, 3> point{e, d, tip};
  c.fill_polygon(point, ink);
}

void draw_plus_icon(render::Canvas& c, const render::Rect& r, render::Color ink) {
  const double s = std::min(r.w, r.h);
  const Vec2 m = r.center();
  c.line({m.x - s * 0.3, m.y}, {m.x + s * 0.3, m.y}, 6, ink);
  c.line({m.x, m.y - s * 0.3}, {m.x, m.y + s * 0.3}, 6, ink);
}

}  // namespace tavrin::app
