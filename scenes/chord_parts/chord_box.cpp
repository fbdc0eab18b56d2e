/*
 * Draws the parts of a chord box. The grid is painted straight onto the caller's canvas, while
 * each mark is a control that is placed by its centre or string span and then draws in its own
 * coordinates from its size. Dots and barres carry number labels as children, so setting a finger
 * only changes text.
 */
#include "scenes/chord_parts/chord_box.h"

#include <algorithm>
#include <string>

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

// The square that holds a circle: centre (50, 40) with radius 10 gives {40, 30, 20, 20}.
Rect around(Vec2 centre, double radius) {
  return {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
}

ui::Label* number_label(ui::Control* parent, const std::string& name, Rect r, double font) {
  auto* label = parent->add<ui::Label>(name, "", r);
  label->font_size = font;
  label->align = render::Align::Center;
  label->color = chord_ink::DOT_NUMBER;
  return label;
}

}  // namespace

void draw_chord_grid(render::Canvas& canvas, const ChordGrid& grid, bool at_nut, double opacity) {
  const double left = grid.x_of(6);
  const double right = grid.x_of(1);
  const double top = grid.wire_y.front();
  const double bottom = grid.wire_y.back();
  // Starts at 1 because the top wire is drawn below, as a nut or as a plain wire.
  for (size_t i = 1; i < grid.wire_y.size(); ++i)
    canvas.line({left, grid.wire_y[i]}, {right, grid.wire_y[i]}, 3,
                th::faded(chord_ink::FRET, opacity));
  if (at_nut) {
    // The nut is 12 thick, centred on the top wire, and reaches 2 past the outer strings.
    canvas.fill_rounded_rect({left - 2, top - 6, right - left + 4, 12}, 3,
                             th::faded(chord_ink::NUT, opacity));
  } else {
    canvas.line({left, top}, {right, top}, 3, th::faded(chord_ink::FRET, opacity));
  }
  // Drawn last, so the strings lie over the wires; the width grows from 1.6 for string 1 to 3.85
  // for string 6.
  for (int s = 1; s <= 6; ++s)
    canvas.line({grid.x_of(s), top}, {grid.x_of(s), bottom}, 1.6 + 0.45 * (s - 1),
                th::faded(chord_ink::STRING, opacity));
}

BlackHole::BlackHole(std::string name, Vec2 centre, double radius)
    : ui::Control(std::move(name), around(centre, radius)) {
  label_ = number_label(this, "Label", {0, 0, 2 * radius, 2 * radius}, radius * 1.15);
  set_finger_num(0);
}

void BlackHole::set_finger_num(int finger) {
  finger_num_ = finger;
  // A dot without a given finger stays plain rather than reading "0".
  label_->set_text(finger > 0 ? std::to_string(finger) : "");
}

void BlackHole::draw(render::Canvas& canvas) {
  const double r = size.x / 2;
  canvas.fill_circle({r, r}, r, th::faded(chord_ink::DOT, effective_opacity()));
}

Hole::Hole(std::string name, Vec2 centre, double radius)
    : ui::Control(std::move(name), around(centre, radius)) {}

void Hole::draw(render::Canvas& canvas) {
  const double r = size.x / 2;
  const double width = std::max(3.0, r * 0.28);
  // The stroke is centred on its radius, so half its width is taken off: with r = 20 the width is
  // 5.6, the radius 17.2, and the outer edge stays at 20.
  canvas.stroke_circle({r, r}, r - width / 2, width,
                       th::faded(chord_ink::RING, effective_opacity()));
}

XMark::XMark(std::string name, Vec2 centre, double radius)
    : ui::Control(std::move(name), around(centre, radius)) {}

void XMark::draw(render::Canvas& canvas) {
  const double s = size.x;
  const double width = std::max(3.0, s * 0.14);
  // Pulls the ends in by half the stroke and 1 more, so the thick lines stay inside the square.
  const double in = width / 2 + 1;
  const render::Color ink = th::faded(chord_ink::CROSS, effective_opacity());
  canvas.line({in, in}, {s - in, s - in}, width, ink);
  canvas.line({s - in, in}, {in, s - in}, width, ink);
}

Barre::Barre(int span, const ChordGrid& grid, double y, double radius)
    : ui::Control("barre" + std::to_string(span)), span_(span) {
  // String `span` is the left end, since x grows towards string 1. With those strings at 100 and
  // 300 and radius 20, the bar runs from 80 to 320.
  const double left = grid.x_of(span) - radius;
  const double right = grid.x_of(1) + radius;
  // The rectangle must be set before the labels are made, because Label2 is placed from size.x; in
  // that example it starts at 200, centred over string 1.
  set_rect({left, y - radius, right - left, 2 * radius});
  const Rect end{0, 0, 2 * radius, 2 * radius};
  labels_.push_back(number_label(this, "Label", end, radius * 1.15));
  labels_.push_back(
      number_label(this, "Label2", {size.x - 2 * radius, 0, end.w, end.h}, radius * 1.15));
  set_finger_number(1);
}

void Barre::set_finger_number(int finger) {
  finger_number_ = finger;
  // Both ends show the same number, and unlike a dot a barre would show a 0.
  for (ui::Label* label : labels_) label->set_text(std::to_string(finger));
}

void Barre::draw(render::Canvas& canvas) {
  canvas.fill_rounded_rect({0, 0, size.x, size.y}, size.y / 2,
                           th::faded(chord_ink::DOT, effective_opacity()));
}

}  // namespace tavrin::app
