/*
 * Draws the app's icons from filled shapes and thick lines. Most are laid out around the
 * rectangle's centre and scaled by its shorter side, so a wide button does not stretch them; the
 * share, cross and exit icons take fractions of the width and height directly. Many stroke widths
 * and corner radii are fixed numbers and stay the same at any icon size. Nothing is kept between
 * calls, and y grows downwards throughout.
 */
#include "scenes/widgets/icons.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/theme.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Color;
using render::Rect;

namespace {
// The centre and half the shorter side, so offsets read as fractions from the middle to the edge:
// a 96 by 60 rectangle gives s = 30.
struct Box {
  Vec2 m;
  double s;  // half the side
};
Box box(const Rect& r) {
  return {r.center(), std::min(r.w, r.h) / 2};
}
}  // namespace

void draw_arrow_head(render::Canvas& c, Vec2 tip, Vec2 dir, double s, Color col) {
  // A quarter turn of dir. Both must have length 1 for the head to be s long and 1.4 s wide:
  // pointing up from (0, 0) with s = 10, the back corners are (7, 10) and (-7, 10).
  const Vec2 side{-dir.y, dir.x};
  const std::array<Vec2, 3> p{tip, tip - dir * s + side * (s * 0.7),
                              tip - dir * s - side * (s * 0.7)};
  c.fill_polygon(p, col);
}

void draw_play_icon(render::Canvas& c, const Rect& r, Color ink) {
  const double s = std::min(r.w, r.h);
  const Vec2 m = r.center();
  // Nudged right: a triangle's weight sits left of its box's centre.
  const std::array<Vec2, 3> tri{Vec2{m.x - s * 0.22, m.y - s * 0.3}, Vec2{m.x + s * 0.32, m.y},
                                Vec2{m.x - s * 0.22, m.y + s * 0.3}};
  c.fill_polygon(tri, ink);
}

void draw_pause_icon(render::Canvas& c, const Rect& r, Color ink) {
  const double s = std::min(r.w, r.h);
  const Vec2 m = r.center();
  // The bars run from -0.22 to -0.05 and from 0.05 to 0.22 of s, so the pair is centred with a gap
  // of 0.1 between them.
  const double w = s * 0.17, h = s * 0.56;
  c.fill_rounded_rect({m.x - s * 0.22, m.y - h / 2, w, h}, 3, ink);
  c.fill_rounded_rect({m.x + s * 0.05, m.y - h / 2, w, h}, 3, ink);
}

void draw_square_stop_icon(render::Canvas& c, const Rect& r, Color ink) {
  const double s = std::min(r.w, r.h) * 0.46;
  const Vec2 m = r.center();
  c.fill_rounded_rect({m.x - s / 2, m.y - s / 2, s, s}, 5, ink);
}

void draw_trash_icon(render::Canvas& c, const Rect& r, Color ink) {
  const double s = std::min(r.w, r.h);
  const Vec2 m = r.center();
  const double top = m.y - s * 0.26;
  // Lid with its handle, then the can narrowing towards the bottom, with three ribs.
  c.fill_rounded_rect({m.x - s * 0.3, top, s * 0.6, s * 0.08}, 2, ink);
  // The handle reaches 0.02 s down into the lid so that the two join.
  c.fill_rounded_rect({m.x - s * 0.1, top - s * 0.08, s * 0.2, s * 0.1}, 2, ink);
  // The lid ends 0.08 s below top and the can starts at 0.13 s, which leaves a thin strip open
  // between them.
  const double y0 = top + s * 0.13, y1 = m.y + s * 0.34;
  const std::array<Vec2, 4> can{Vec2{m.x - s * 0.24, y0}, Vec2{m.x + s * 0.24, y0},
                                Vec2{m.x + s * 0.19, y1}, Vec2{m.x - s * 0.19, y1}};
  c.fill_polygon(can, ink);
}

void draw_share_icon(render::Canvas& c, const Rect& r, Color ink) {
  const Vec2 top{r.x + r.w * 0.72, r.y + r.h * 0.24}, mid{r.x + r.w * 0.28, r.y + r.h * 0.5},
      bottom{r.x + r.w * 0.72, r.y + r.h * 0.76};
  c.line(mid, top, 4, ink);
  c.line(mid, bottom, 4, ink);
  // The dots cover the ends of both lines.
  for (Vec2 p : {top, mid, bottom}) c.fill_circle(p, r.w * 0.11, ink);
}

void draw_back_icon(render::Canvas& c, const Rect& r, Color ink) {
  const double s = std::min(r.w, r.h);
  const Vec2 m = r.center();
  const Vec2 tip{m.x - s * 0.26, m.y};
  c.line(tip, {m.x + s * 0.28, m.y}, 5, ink);
  c.line(tip, {m.x - s * 0.02, m.y - s * 0.24}, 5, ink);
  c.line(tip, {m.x - s * 0.02, m.y + s * 0.24}, 5, ink);
  // Half the stroke width as radius: it rounds the point where the three strokes meet.
  c.fill_circle(tip, 2.5, ink);
}

void draw_gear_icon(render::Canvas& c, const Rect& r, Color col) {
  const Vec2 m = r.center();
  const double rad = std::min(r.w, r.h) * 0.32;
  for (int i = 0; i < 8; ++i) {
    const double a = i * 3.14159265358979 / 4;
    // Each tooth starts at 0.8 of the radius, inside the disc drawn next, so no gap shows at its
    // root; it sticks out to 1.3.
    c.line({m.x + std::cos(a) * rad * 0.8, m.y + std::sin(a) * rad * 0.8},
           {m.x + std::cos(a) * rad * 1.3, m.y + std::sin(a) * rad * 1.3}, rad * 0.42, col);
  }
  c.fill_circle(m, rad, col);
  // The hub is painted over the disc, not cut out, so it must come last, and it looks like a hole
  // only on a background of the same colour.
  c.fill_circle(m, rad * 0.45, th::RAISED);
}

void draw_stop_icon(render::Canvas& c, const Rect& r, Color col) {
  const double s = std::min(r.w, r.h) * 0.5;
  c.fill_rounded_rect({r.center().x - s / 2, r.center().y - s / 2, s, s}, 4, col);
}

void draw_switch_icon(render::Canvas& c, const Rect& r, Color col) {
  const Vec2 m = r.center();
  const double s = std::min(r.w, r.h) * 0.3;
  c.line({m.x - s, m.y - s / 2}, {m.x + s, m.y - s / 2}, 4, col);
  // The tip lies at 1.5 s = 0.45 of the shorter side, still inside the box. The second arrow is
  // this one turned half round the centre.
  std::array<Vec2, 3> a{Vec2{m.x + s, m.y - s}, Vec2{m.x + s * 1.5, m.y - s / 2},
                        Vec2{m.x + s, m.y}};
  c.fill_polygon(a, col);
  c.line({m.x + s, m.y + s / 2}, {m.x - s, m.y + s / 2}, 4, col);
  std::array<Vec2, 3> b{Vec2{m.x - s, m.y}, Vec2{m.x - s * 1.5, m.y + s / 2},
                        Vec2{m.x - s, m.y + s}};
  c.fill_polygon(b, col);
}

void draw_sliders_icon(render::Canvas& c, const Rect& r, Color col) {
  const Vec2 m = r.center();
  const double s = std::min(r.w, r.h) * 0.32;
  for (int i = -1; i <= 1; ++i) {
    const double x = m.x + i * s * 0.8;
    c.line({x, m.y - s}, {x, m.y + s}, 3, col);
    // The middle knob sits below the centre and the outer two above it, so the sliders look set to
    // different values.
    c.fill_circle({x, m.y + (i == 0 ? s * 0.4 : -s * 0.3)}, 7, col);
  }
}

void draw_back_to_nut_icon(render::Canvas& c, const Rect& r, Color col) {
  // The nut at the top and an arrow up to it.
  const Vec2 m = r.center();
  const double s = std::min(r.w, r.h) * 0.34;
  c.fill_rect({m.x - s, m.y - s, 2 * s, s * 0.28}, col);
  // The shaft stops at 0.35 s above the centre, inside the head, which spans 0.55 s to 0.05 s; the
  // nut's lower edge is at 0.72 s, so the tip stays clear of it.
  c.line({m.x, m.y + s}, {m.x, m.y - s * 0.35}, 4, col);
  draw_arrow_head(c, {m.x, m.y - s * 0.55}, {0, -1}, s * 0.5, col);
}

void draw_done_icon(render::Canvas& c, const Rect& r, Color col) {
  const Vec2 m = r.center();
  const double s = std::min(r.w, r.h) * 0.3;
  // Both strokes use the same lower point, which closes the corner of the tick.
  c.line({m.x - s, m.y}, {m.x - s * 0.3, m.y + s * 0.7}, 6, col);
  c.line({m.x - s * 0.3, m.y + s * 0.7}, {m.x + s, m.y - s * 0.7}, 6, col);
}

void draw_swap_icon(render::Canvas& c, const Rect& r, Color col) {
  const auto [m, s] = box(r);
  const double w = s * 0.62, t = s * 0.11;
  // Up on the left, down on the right: two blocks changing places.
  for (int side : {-1, 1}) {
    const double x = m.x + side * s * 0.3;
    // With side 1, on the right, the tip is above the centre and the tail below; side -1 swaps
    // them, so the left arrow points down.
    const double tip = m.y - side * w, tail = m.y + side * w;
    // The shaft ends 0.2 s short of the tip while the head is 0.3 s deep, so its blunt end stays
    // hidden.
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
  // d and n are perpendicular and of unit length, so the factors of s below are true lengths. The
  // pencil points down to the left and is 1.44 s long.
  const Vec2 d{0.7071, -0.7071};  // along the pencil, towards its end
  const Vec2 n{0.7071, 0.7071};
  const Vec2 tip = m - d * (s * 0.72);
  const Vec2 base = tip + d * (s * 0.36);
  const Vec2 end = m + d * (s * 0.72);
  const double half = s * 0.17;
  std::array<Vec2, 4> body{base + n * half, end + n * half, end - n * half, base - n * half};
  c.fill_polygon(body, col);
  // Shares the corners base ± n * half with the body, so the point continues it without a seam.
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
    // Zero at both ends and 1 in the middle, so the wave swells like a plucked string and meets
    // the end dots on the centre line.
    const double envelope = std::sin(u * 3.14159265358979);
    // u * 6 * pi makes three full waves, six segments each. At i = 1 the height is 0.4 * sin 60° *
    // sin 10°, about 0.06 s.
    const Vec2 p{m.x - s * 0.75 + u * s * 1.5,
                 m.y + std::sin(u * 6 * 3.14159265358979) * s * 0.4 * envelope};
    c.line(last, p, t, col);
    last = p;
  }
  c.fill_circle({m.x - s * 0.75, m.y}, t * 1.2, col);
  c.fill_circle({m.x + s * 0.75, m.y}, t * 1.2, col);
}

void draw_cross_icon(render::Canvas& c, const Rect& r, Color ink) {
  // The inset comes from the width and is used on both axes, so the strokes cross at right angles
  // only in a square.
  double m = r.w * 0.28;
  c.line({r.x + m, r.y + m}, {r.x + r.w - m, r.y + r.h - m}, 5, ink);
  c.line({r.x + r.w - m, r.y + m}, {r.x + m, r.y + r.h - m}, 5, ink);
}

void draw_exit_icon(render::Canvas& c, const Rect& r, Color ink) {
  // A power symbol: a ring open at the top, with a bar through the gap.
  constexpr double PI = 3.14159265358979323846;
  // Set below the middle to leave room for the bar above the ring.
  Vec2 m{r.x + r.w / 2, r.y + r.h * 0.55};
  double rad = r.w * 0.32;
  constexpr int STEPS = 20;
  auto at = [&](int i) {
    // Starts 36° to the right of the top and sweeps 288° in steps of 14.4°, ending 36° to the left
    // of it: a gap of 72°.
    double a = -PI / 2 + PI / 5 + (2 * PI - 2 * PI / 5) * i / STEPS;
    return Vec2{m.x + rad * std::cos(a), m.y + rad * std::sin(a)};
  };
  for (int i = 0; i < STEPS; ++i) c.line(at(i), at(i + 1), 4, ink);
  // In a 100 by 100 box the ring's top would be at y = 23; the bar runs from 12 to 48.6, through
  // the gap.
  c.line({m.x, r.y + r.h * 0.12}, {m.x, m.y - rad * 0.2}, 4, ink);
}

}  // namespace tavrin::app
