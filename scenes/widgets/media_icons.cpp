/*
 * Draws the playback and file icons from filled shapes and lines of fixed width. They are centred
 * in the rectangle and sized by its shorter side, except the share icon, which places its points
 * by width and height separately. No state is kept, so the calls can come in any order.
 */
#include "scenes/widgets/media_icons.h"

#include <algorithm>
#include <array>

namespace tavrin::app {

void draw_play_icon(render::Canvas& c, const render::Rect& r, render::Color ink) {
  const double s = std::min(r.w, r.h);
  const Vec2 m = r.center();
  // Nudged right: a triangle's weight sits left of its box's centre.
  const std::array<Vec2, 3> tri{Vec2{m.x - s * 0.22, m.y - s * 0.3}, Vec2{m.x + s * 0.32, m.y},
                                Vec2{m.x - s * 0.22, m.y + s * 0.3}};
  c.fill_polygon(tri, ink);
}

void draw_pause_icon(render::Canvas& c, const render::Rect& r, render::Color ink) {
  const double s = std::min(r.w, r.h);
  const Vec2 m = r.center();
  // With s = 100 each bar is 17 wide and 56 tall, and the gap between them is 10.
  const double w = s * 0.17, h = s * 0.56;
  c.fill_rounded_rect({m.x - s * 0.22, m.y - h / 2, w, h}, 3, ink);
  c.fill_rounded_rect({m.x + s * 0.05, m.y - h / 2, w, h}, 3, ink);
}

void draw_square_stop_icon(render::Canvas& c, const render::Rect& r, render::Color ink) {
  // The square's full side, so half of it is taken off the centre on each axis.
  const double s = std::min(r.w, r.h) * 0.46;
  const Vec2 m = r.center();
  c.fill_rounded_rect({m.x - s / 2, m.y - s / 2, s, s}, 5, ink);
}

void draw_trash_icon(render::Canvas& c, const render::Rect& r, render::Color ink) {
  const double s = std::min(r.w, r.h);
  const Vec2 m = r.center();
  const double top = m.y - s * 0.26;
  // Lid with its handle, then the can narrowing towards the bottom, with three ribs.
  c.fill_rounded_rect({m.x - s * 0.3, top, s * 0.6, s * 0.08}, 2, ink);
  // Overlaps the lid by 0.02 s, which keeps handle and lid in one piece.
  c.fill_rounded_rect({m.x - s * 0.1, top - s * 0.08, s * 0.2, s * 0.1}, 2, ink);
  const double y0 = top + s * 0.13, y1 = m.y + s * 0.34;
  // The can narrows from 0.48 s at the top to 0.38 s at the bottom.
  const std::array<Vec2, 4> can{Vec2{m.x - s * 0.24, y0}, Vec2{m.x + s * 0.24, y0},
                                Vec2{m.x + s * 0.19, y1}, Vec2{m.x - s * 0.19, y1}};
  c.fill_polygon(can, ink);
}

void draw_share_icon(render::Canvas& c, const render::Rect& r, render::Color ink) {
  const Vec2 top{r.x + r.w * 0.72, r.y + r.h * 0.24}, mid{r.x + r.w * 0.28, r.y + r.h * 0.5},
      bottom{r.x + r.w * 0.72, r.y + r.h * 0.76};
  c.line(mid, top, 4, ink);
  c.line(mid, bottom, 4, ink);
  // The radius follows the width alone, so the dots stay round in a rectangle that is not square.
  for (Vec2 p : {top, mid, bottom}) c.fill_circle(p, r.w * 0.11, ink);
}

void draw_back_icon(render::Canvas& c, const render::Rect& r, render::Color ink) {
  const double s = std::min(r.w, r.h);
  const Vec2 m = r.center();
  const Vec2 tip{m.x - s * 0.26, m.y};
  c.line(tip, {m.x + s * 0.28, m.y}, 5, ink);
  c.line(tip, {m.x - s * 0.02, m.y - s * 0.24}, 5, ink);
  c.line(tip, {m.x - s * 0.02, m.y + s * 0.24}, 5, ink);
  // Fills the notch left where the three stroke ends meet at the tip.
  c.fill_circle(tip, 2.5, ink);
}

}  // namespace tavrin::app
