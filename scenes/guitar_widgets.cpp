/*
 * Paints the guitar screen's small controls and icons from plain canvas shapes. Each control
 * stores its colour or a drawing choice in the constructor, then reads it in draw, working in its
 * own local coordinates and passing its colours through th::faded with the effective opacity. The
 * icon functions keep no state: they centre on the given rectangle and scale from its shorter
 * side. Within a drawing the order of calls matters, since later shapes cover earlier ones.
 */
#include "scenes/guitar_widgets.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/label.h"
#include "platform/ui/theme.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Color;

HoldButton::HoldButton(std::string name, std::string caption, render::Rect rect)
    : TouchButton(std::move(name), rect), face(th::RAISED), lit(th::ACCENT) {
  // The label is given the button's full size once, here, while draw reads size each time, so a
  // later resize has to reach the label as well.
  auto* label = add<ui::Label>("Label", std::move(caption), render::Rect{0, 0, rect.w, rect.h});
  label->align = render::Align::Center;
  label->font_size = th::SMALL_FONT_SIZE;
  label->color = th::TEXT;
}

void HoldButton::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  canvas.shadow({0, 3, size.x, size.y}, 14, 8, th::faded(th::SHADOW, o));
  canvas.fill_rounded_rect({0, 0, size.x, size.y}, 14,
                           th::faded(is_pressed() ? lit : face, o));
  // The outline is inset by 1 on every side and its radius drops from 14 to 13 to match, so it
  // runs parallel to the corners of the fill.
  canvas.stroke_rounded_rect({1, 1, size.x - 2, size.y - 2}, 13, 2,
                             th::faded(Color::hex(0xFFFFFF, 26), o));
}

Glow::Glow(std::string name, render::Rect rect, Color c) : Control(std::move(name), rect), color(c) {}

// Three discs on one centre, each smaller and more opaque than the last, give a soft edge around a
// solid core. A 100 by 60 control has r = 30, so the radii are 30, 21.6 and 13.5. Drawn in the
// reverse order, the large discs would tint the core.
void Glow::draw(render::Canvas& canvas) {
  const Vec2 centre{size.x / 2, size.y / 2};
  const double r = std::min(size.x, size.y) / 2;
  const double o = effective_opacity();
  canvas.fill_circle(centre, r, th::faded(color.with_alpha(50), o));
  canvas.fill_circle(centre, r * 0.72, th::faded(color.with_alpha(110), o));
  canvas.fill_circle(centre, r * 0.45, th::faded(color, o));
}

Cover::Cover(std::string name, render::Rect rect, Color c) : Control(std::move(name), rect), color(c) {}

void Cover::draw(render::Canvas& canvas) {
  const Vec2 centre{size.x / 2, size.y / 2};
  const double r = std::min(size.x, size.y) / 2;
  const double o = effective_opacity();
  // The alpha stays below full, so what lies under the cover still shows faintly.
  canvas.fill_circle(centre, r, th::faded(color.with_alpha(215), o));
  canvas.stroke_circle(centre, r, 3, th::faded(Color::hex(0x000000, 90), o));
}

namespace {
constexpr double WIRE_LEFT = 24, WIRE_WIDTH = 672;
}

// The wires run from x 24 to 696 in the parent. A nut is really 14 high, but the other wires are
// only 1 high: their y marks the line that draw paints around, from 5 above to 5 below.
FretWire::FretWire(std::string name, double y, bool is_nut)
    : Control(std::move(name), {WIRE_LEFT, y, WIRE_WIDTH, is_nut ? 14.0 : 1.0}), nut(is_nut) {}

void FretWire::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  if (nut) {
    // Bone, just below the neck's top edge so it shows at the first position.
    canvas.fill_rect({0, 0, size.x, 14}, th::faded(Color::hex(0xE9E2CF), o));
    // The darker band covers 11 to 14, the lowest part of the nut, and shades its edge.
    canvas.fill_rect({0, 11, size.x, 3}, th::faded(Color::hex(0xB9B09A), o));
    return;
  }
  // Metal: a dark edge, a bright body and a highlight along the crown.
  canvas.fill_rect({0, -5, size.x, 10}, th::faded(Color::hex(0x3E4247), o));
  // The body spans -4 to 3 over a dark bar from -5 to 5, which leaves 1 of dark above and 2 below,
  // so the wire looks lit from above.
  canvas.fill_rect({0, -4, size.x, 7}, th::faded(Color::hex(0xA9AFB6), o));
  canvas.fill_rect({0, -2, size.x, 2}, th::faded(Color::hex(0xF1F4F7), o));
}

// The control's origin is the dot's centre, so draw places its circles around 0,0 and the 1 by 1
// size says nothing about the painted size.
PositionDot::PositionDot(std::string name, Vec2 centre, bool is_doubled)
    : Control(std::move(name), {centre.x, centre.y, 1, 1}), doubled(is_doubled) {}

void PositionDot::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  // The dark disc shows as a ring 3 wide around the pearl. The highlight is shifted up and left by
  // about 7.1, and with its radius of 9 reaches about 16.1, still inside 19.
  auto pearl = [&](Vec2 c) {
    canvas.fill_circle(c, 22, th::faded(Color::hex(0x000000, 60), o));
    canvas.fill_circle(c, 19, th::faded(Color::hex(0xE8E4DA), o));
    canvas.fill_circle({c.x - 5, c.y - 5}, 9, th::faded(Color::hex(0xFFFFFF, 150), o));
  };
  if (doubled) {
    pearl({-120, 0});
    pearl({120, 0});
  } else {
    pearl({0, 0});
  }
}

DrawnString::DrawnString(std::string name, int senar, double length)
    : Control(std::move(name), {0, 0, 1, length}), nomor_senar(senar) {}

void DrawnString::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  // Thickness grows by 1.3 per string number: string 1 is 2.0 wide and string 6 is 8.5.
  const double w = 2.0 + (nomor_senar - 1) * 1.3;
  // The shadow goes first, 2 to the right and 2 wider. For string 1 it covers 0 to 4 and the
  // string then covers -1 to 1, so a strip 3 wide stays visible on the right.
  canvas.line({2, 0}, {2, size.y}, w + 2, th::faded(Color::hex(0x000000, 90), o));
  // The wound strings (4 to 6) are a warmer bronze; the plain ones bright steel.
  const Color body = nomor_senar >= 4 ? Color::hex(0xC8B48A) : Color::hex(0xD9DEE4);
  canvas.line({0, 0}, {0, size.y}, w, th::faded(body, o));
  // The shine lies left of the middle and is a third of the width, but at least 1: string 1 would
  // otherwise get about 0.67.
  canvas.line({-w / 4, 0}, {-w / 4, size.y}, std::max(1.0, w / 3),
              th::faded(Color::hex(0xFFFFFF, 170), o));
}

void draw_gear_icon(render::Canvas& c, const render::Rect& r, Color col) {
  const Vec2 m = r.center();
  const double rad = std::min(r.w, r.h) * 0.32;
  // Eight teeth, 45 degrees apart, start at 0.8 of the radius, inside the disc drawn next, so no
  // gap opens at their roots.
  for (int i = 0; i < 8; ++i) {
    const double a = i * 3.14159265358979 / 4;
    c.line({m.x + std::cos(a) * rad * 0.8, m.y + std::sin(a) * rad * 0.8},
           {m.x + std::cos(a) * rad * 1.3, m.y + std::sin(a) * rad * 1.3}, rad * 0.42, col);
  }
  c.fill_circle(m, rad, col);
  // The hole is a disc in the raised colour, not a cut-out, so it blends in only on a background
  // of that colour.
  c.fill_circle(m, rad * 0.45, th::RAISED);
}

void draw_stop_icon(render::Canvas& c, const render::Rect& r, Color col) {
  const double s = std::min(r.w, r.h) * 0.5;
  c.fill_rounded_rect({r.center().x - s / 2, r.center().y - s / 2, s, s}, 4, col);
}

void draw_switch_icon(render::Canvas& c, const render::Rect& r, Color col) {
  const Vec2 m = r.center();
  const double s = std::min(r.w, r.h) * 0.3;
  c.line({m.x - s, m.y - s / 2}, {m.x + s, m.y - s / 2}, 4, col);
  // The heads reach 1.5 s from the centre: a side of 100 gives s = 30 and tips at 45. The upper
  // head ends at the middle line, where the lower one begins.
  std::array<Vec2, 3> a{Vec2{m.x + s, m.y - s}, Vec2{m.x + s * 1.5, m.y - s / 2},
                        Vec2{m.x + s, m.y}};
  c.fill_polygon(a, col);
  c.line({m.x + s, m.y + s / 2}, {m.x - s, m.y + s / 2}, 4, col);
  std::array<Vec2, 3> b{Vec2{m.x - s, m.y}, Vec2{m.x - s * 1.5, m.y + s / 2},
                        Vec2{m.x - s, m.y + s}};
  c.fill_polygon(b, col);
}

void draw_sliders_icon(render::Canvas& c, const render::Rect& r, Color col) {
  const Vec2 m = r.center();
  const double s = std::min(r.w, r.h) * 0.32;
  for (int i = -1; i <= 1; ++i) {
    const double x = m.x + i * s * 0.8;
    c.line({x, m.y - s}, {x, m.y + s}, 3, col);
    // The middle knob sits below centre and the outer two above. Radius 7 and line width 3 are
    // fixed and do not shrink with the rectangle.
    c.fill_circle({x, m.y + (i == 0 ? s * 0.4 : -s * 0.3)}, 7, col);
  }
}

}  // namespace tavrin::app
