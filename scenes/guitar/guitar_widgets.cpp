/*
 * Paints the pieces of the neck and the bar's held buttons out of plain shapes laid back to front,
 * so the order of the calls in a draw is what lies over what. Coordinates are the control's own,
 * and several pieces paint well outside their rectangle, which then serves as an anchor rather
 * than as bounds. Each draw reads effective_opacity() once and fades its colours by it, so shadow,
 * body and highlight go together. Captions are child labels, not part of draw. add_fade and
 * fade_in stand apart: they give a control an animation of its opacity and replay it.
 */
#include "scenes/guitar/guitar_widgets.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/frame.h"
#include "platform/scene/animation_player.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Color;

HoldButton::HoldButton(std::string name, std::string caption, render::Rect rect)
    : TouchButton(std::move(name), rect), face(th::RAISED), lit(th::ACCENT) {
  // The label takes the button's full size from `rect` here, at construction, so the centred
  // caption has the whole face to sit on.
  auto* label = add<ui::Label>("Label", std::move(caption), render::Rect{0, 0, rect.w, rect.h});
  label->align = render::Align::Center;
  label->font_size = th::SMALL_FONT_SIZE;
  label->color = th::TEXT;
}

void HoldButton::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  canvas.shadow({0, 3, size.x, size.y}, 14, 8, th::faded(th::SHADOW, o));
  // shows_pressed() rather than is_pressed() picks the colour, so a held key lights the button
  // just as a finger does.
  canvas.fill_rounded_rect({0, 0, size.x, size.y}, 14, th::faded(shows_pressed() ? lit : face, o));
  // Inset by half the line's width of 2, with the radius cut from 14 to 13 to match, the outline
  // follows the edge of the face.
  canvas.stroke_rounded_rect({1, 1, size.x - 2, size.y - 2}, 13, 2,
                             th::faded(Color::hex(0xFFFFFF, 26), o));
}

Glow::Glow(std::string name, render::Rect rect, Color c)
    : Control(std::move(name), rect), color(c) {}

// Three discs on one centre build up the falloff: faint at the full radius, stronger at 0.72 of
// it, and the plain colour at 0.45. The shorter side sets the radius, so a 100 by 60 cell gives
// discs of 30, 21.6 and 13.5.
void Glow::draw(render::Canvas& canvas) {
  const Vec2 centre{size.x / 2, size.y / 2};
  const double r = std::min(size.x, size.y) / 2;
  const double o = effective_opacity();
  canvas.fill_circle(centre, r, th::faded(color.with_alpha(50), o));
  canvas.fill_circle(centre, r * 0.72, th::faded(color.with_alpha(110), o));
  canvas.fill_circle(centre, r * 0.45, th::faded(color, o));
}

Cover::Cover(std::string name, render::Rect rect, Color c)
    : Control(std::move(name), rect), color(c) {}

void Cover::draw(render::Canvas& canvas) {
  const Vec2 centre{size.x / 2, size.y / 2};
  const double r = std::min(size.x, size.y) / 2;
  const double o = effective_opacity();
  // An alpha of 215 out of 255 lets a little of what lies beneath show through the disc.
  canvas.fill_circle(centre, r, th::faded(color.with_alpha(215), o));
  canvas.stroke_circle(centre, r, 3, th::faded(Color::hex(0x000000, 90), o));
}

namespace {
// The wires reach the binding on either side of the board.
constexpr double WIRE_LEFT = 20, WIRE_WIDTH = 680;
// 12 + 8 = 20 is WIRE_LEFT, so the left binding ends just where the wires begin. Change these
// together or a gap or an overlap appears.
constexpr double BINDING_LEFT = 12, BINDING_WIDTH = 8;
}  // namespace

// The height does not bound the drawing: a wire is 1 high but paints from -6 to 11 around its
// position, while the nut is 14 high and paints downward from 0 to 21. So `y` is the centre line
// of a wire but the top edge of the nut.
FretWire::FretWire(std::string name, double y, bool is_nut)
    : Control(std::move(name), {WIRE_LEFT, y, WIRE_WIDTH, is_nut ? 14.0 : 1.0}), nut(is_nut) {}

void FretWire::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  if (nut) {
    // Bone, just below the neck's top edge so it shows at the first position.
    canvas.fill_rect({0, 0, size.x, 16}, th::faded(Color::hex(0xEDE6D3), o));
    canvas.fill_rect({0, 12, size.x, 4}, th::faded(Color::hex(0xB5AB93), o));
    canvas.fill_rect({0, 16, size.x, 5}, th::faded(Color::hex(0x000000, 80), o));
    return;
  }
  // Nickel silver: a shadow on the wood, a dark edge, the rounded crown and its highlight.
  canvas.fill_rect({0, 6, size.x, 5}, th::faded(Color::hex(0x000000, 70), o));
  // Each strip leaves a rim of the one before it. The last two sit above the centre line, at -4 to
  // 2 and -3 to -1, which makes the light seem to come from the nut's side.
  canvas.fill_rect({0, -6, size.x, 12}, th::faded(Color::hex(0x3A3E43), o));
  canvas.fill_rect({0, -5, size.x, 10}, th::faded(Color::hex(0x8E959D), o));
  canvas.fill_rect({0, -4, size.x, 6}, th::faded(Color::hex(0xBCC2C9), o));
  canvas.fill_rect({0, -3, size.x, 2}, th::faded(Color::hex(0xF4F7FA), o));
}

NeckBinding::NeckBinding(std::string name, double length)
    : Control(std::move(name), {0, 0, render::FRAME_WIDTH, length}) {}

void NeckBinding::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  // The neck's sides beyond the board, darker, then a cream binding strip along each edge.
  const Color side = th::faded(Color::hex(0x0E0907, 170), o);
  canvas.fill_rect({0, 0, BINDING_LEFT, size.y}, side);
  canvas.fill_rect({size.x - BINDING_LEFT, 0, BINDING_LEFT, size.y}, side);
  // `x` is the left edge of a strip; with a frame 720 wide the two are 12 and 700.
  for (double x : {BINDING_LEFT, size.x - BINDING_LEFT - BINDING_WIDTH}) {
    canvas.fill_rect({x, 0, BINDING_WIDTH, size.y}, th::faded(Color::hex(0xE4D9BF), o));
    // A seam 2 wide down the middle of the strip, from 3 to 5 of its 8.
    canvas.fill_rect({x + BINDING_WIDTH / 2 - 1, 0, 2, size.y}, th::faded(Color::hex(0xB9AC8C), o));
  }
}

// The rectangle is a single point at `centre`, so the local origin is the middle of the inlay and
// draw works outward from it.
PositionDot::PositionDot(std::string name, Vec2 centre, bool is_doubled)
    : Control(std::move(name), {centre.x, centre.y, 1, 1}), doubled(is_doubled) {}

void PositionDot::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  // Mother of pearl: a dark rim, a warm body with a cooler sheen and a highlight.
  auto pearl = [&](Vec2 c) {
    canvas.fill_circle(c, 30, th::faded(Color::hex(0x000000, 70), o));
    canvas.fill_circle(c, 27, th::faded(Color::hex(0xE6E0D2), o));
    canvas.fill_circle({c.x + 4, c.y + 4}, 19, th::faded(Color::hex(0xCFD8DC, 120), o));
    canvas.fill_circle({c.x - 7, c.y - 7}, 10, th::faded(Color::hex(0xFFFFFF, 160), o));
  };
  // A doubled inlay has nothing at its own position: the pearls lie 180 to each side, so `centre`
  // must still be the midpoint between them.
  if (doubled) {
    pearl({-180, 0});
    pearl({180, 0});
  } else {
    pearl({0, 0});
  }
}

namespace {
constexpr double CAPO_HEIGHT = 44;  // the pad, behind its wire
constexpr double MARKER_W = 56, MARKER_H = 44;
}  // namespace

// Eight wider than the wires on each side, so the clamp overhangs the board's wires. The height of
// 1 holds only until set_wire_y gives the real one.
CapoBar::CapoBar(std::string name, int f)
    : Control(std::move(name), {WIRE_LEFT - 8, 0, WIRE_WIDTH + 16, 1}), fret(f) {}

// Only the height carries the wire's place; draw measures the pad back from the bottom edge.
void CapoBar::set_wire_y(double y) {
  position.y = 0;
  size.y = y;
}

void CapoBar::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  // The pad stops 8 short of the wire, clear of the 6 that the wire paints above its centre line.
  // With the wire at 300 the pad runs from 248 to 292, and the shading covers 0 to 248.
  const double pad_top = size.y - CAPO_HEIGHT - 8;
  // Behind the capo the strings are silent: the wood darkened from the nut.
  canvas.fill_rect({8, 0, size.x - 16, pad_top}, th::faded(Color::hex(0x000000, 120), o));
  canvas.shadow({0, pad_top + 4, size.x, CAPO_HEIGHT}, 10, 10, th::faded(th::SHADOW, o));
  // A rubber pad in a dark metal clamp with a brushed highlight.
  canvas.fill_rounded_rect({0, pad_top, size.x, CAPO_HEIGHT}, 12, th::faded(Color::hex(0x1B1D21), o));
  canvas.fill_rounded_rect({6, pad_top + 6, size.x - 12, CAPO_HEIGHT - 12}, 8,
                           th::faded(Color::hex(0x3A3F46), o));
  canvas.fill_rect({12, pad_top + 10, size.x - 24, 4}, th::faded(Color::hex(0xAEB5BD, 150), o));
}

FretMarker::FretMarker(std::string name) : Control(std::move(name), {0, 0, MARKER_W, MARKER_H}) {
  label_ = add<ui::Label>("Label", "", render::Rect{0, 0, MARKER_W, MARKER_H});
  label_->font_size = 26;
  label_->color = th::ACCENT;
  label_->align = render::Align::Center;
}

// Repeated calls with the same fret cost nothing. The marker starts at fret 0 with an empty label,
// so set_fret(0) on a new one leaves it blank.
void FretMarker::set_fret(int fret) {
  if (fret == fret_) return;
  fret_ = fret;
  label_->set_text(std::to_string(fret));
}

void FretMarker::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  // A radius of half the height rounds the ends fully, into a pill.
  canvas.fill_rounded_rect({0, 0, size.x, size.y}, size.y / 2,
                           th::faded(Color::hex(0x121417, 200), o));
  canvas.stroke_rounded_rect({1, 1, size.x - 2, size.y - 2}, size.y / 2 - 1, 2,
                             th::faded(th::ACCENT.with_alpha(140), o));
}

DrawnString::DrawnString(std::string name, int senar, double length)
    : Control(std::move(name), {0, 0, 1, length}), nomor_senar(senar) {}

void DrawnString::draw(render::Canvas& canvas) {
  const double o = effective_opacity();
  // Gauges grow from the thin first string to the sixth.
  static constexpr std::array<double, 6> WIDTH{3.0, 4.0, 5.5, 7.5, 9.5, 12.0};
  // The clamp keeps the index inside the table: a string number below 1 is drawn as thick as the
  // first, one above 6 as the sixth.
  const double w = WIDTH[size_t(std::clamp(nomor_senar, 1, 6) - 1)];
  // Plain steel or clear nylon trebles; the wound strings are a duller, darker metal.
  const bool wound = nylon ? nomor_senar >= 4 : nomor_senar >= 3;
  Color body, edge;
  if (wound) {
    body = nylon ? Color::hex(0xC9C4B8) : Color::hex(0xAEB3B9);
    edge = nylon ? Color::hex(0x6E685C) : Color::hex(0x50555B);
  } else {
    body = nylon ? Color::hex(0xEDE5CF, 235) : Color::hex(0xE4E8EC);
    edge = nylon ? Color::hex(0x9C9279) : Color::hex(0x7D838A);
  }
  // Its shadow on the board, offset toward the light's far side.
  canvas.line({w * 0.6 + 2, 0}, {w * 0.6 + 2, size.y}, w, th::faded(Color::hex(0x000000, 95), o));
  // The edge colour goes down at full width, then a body of 0.7 of it shifted left, so the dark
  // rim is broader on the right. For the sixth string, 12 wide, the rim is 0.84 on the left and
  // 2.76 on the right.
  canvas.line({0, 0}, {0, size.y}, w, th::faded(edge, o));
  canvas.line({-w * 0.08, 0}, {-w * 0.08, size.y}, w * 0.7, th::faded(body, o));
  // The floor of 1 matters on thin strings: 0.22 of the first string's 3 would be only 0.66.
  canvas.line({-w * 0.22, 0}, {-w * 0.22, size.y}, std::max(1.0, w * 0.22),
              th::faded(Color::hex(0xFFFFFF, wound ? 110 : 190), o));
  if (wound) {
    // The winding's dark seam.
    canvas.line({w * 0.2, 0}, {w * 0.2, size.y}, std::max(1.0, w * 0.12),
                th::faded(edge.with_alpha(150), o));
  }
}

// The player is added to `c` itself under the name fade_in looks for. Its track holds a plain
// pointer to `c`. Nothing changes the opacity here; that waits for the first play.
void add_fade(ui::Control* c) {
  constexpr double FADE = 0.2;
  c->add<scene::AnimationPlayer>("fade")
      ->add_animation("show", FADE)
      .track([c](double o) { c->opacity = o; }, {{0.0, 0.0}, {FADE, 1.0}});
}

// Null, or a control that never had add_fade, is passed over quietly.
void fade_in(ui::Control* c) {
  if (auto* fade = c ? c->find<scene::AnimationPlayer>("fade") : nullptr) fade->play("show");
}

}  // namespace tavrin::app
