#pragma once

// How a chord box looks, wherever one is drawn (a chord diagram, the custom chord builder's
// board): its colours, its grid of six strings and four fret rows, and the marks set on it: the
// finger dot `black_hole`, the open-string ring `hole`, the unplayed-string cross `x` and the
// barre bars `barre2` to `barre6`. Strings are numbered as guitarists do: 1 the highest, 6 the
// lowest, drawn from left (6) to right (1).

#include <array>
#include <string>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"

namespace tavrin::app {

namespace chord_ink {
constexpr render::Color CARD = ui::theme::PANEL;
constexpr render::Color CARD_HELD = ui::theme::RAISED_PRESSED;
constexpr render::Color STRING = render::Color::hex(0xC9CED6);
constexpr render::Color FRET = render::Color::hex(0x6E7682);
constexpr render::Color NUT = ui::theme::TEXT;
constexpr render::Color DOT = ui::theme::ACCENT;
constexpr render::Color DOT_NUMBER = ui::theme::STAGE;
constexpr render::Color RING = ui::theme::TEXT;
constexpr render::Color CROSS = ui::theme::TEXT;
}  // namespace chord_ink

// Where a box's strings and wires lie, in the coordinates of the control that draws it.
struct ChordGrid {
  std::array<double, 6> string_x;  // string 1 first
  double mark_y;                   // the row above the nut: rings and crosses
  std::array<double, 4> row_y;     // the middle of fret rows 1 to 4
  std::array<double, 5> wire_y;    // the nut, then the wire below each row

  double x_of(int senar) const { return string_x[size_t(senar - 1)]; }
  double y_of(int row) const { return row_y[size_t(row - 1)]; }
};

// The strings (thicker towards string 6) and the wires; a thick nut when the box starts at the
// first fret, a plain wire when it starts further up the neck.
void draw_chord_grid(render::Canvas& canvas, const ChordGrid& grid, bool at_nut, double opacity);

// A fretted string: a dot showing the finger that holds it in its `Label` (none for finger 0).
class BlackHole : public ui::Control {
 public:
  BlackHole(std::string name, Vec2 centre, double radius);
  std::string_view type_name() const override { return "BlackHole"; }

  int finger_num() const { return finger_num_; }
  void set_finger_num(int finger);
  void draw(render::Canvas& canvas) override;

 private:
  int finger_num_ = 0;
  ui::Label* label_;
};

// An open string: a ring above the nut.
class Hole : public ui::Control {
 public:
  Hole(std::string name, Vec2 centre, double radius);
  std::string_view type_name() const override { return "Hole"; }
  void draw(render::Canvas& canvas) override;
};

// A string not played: a cross above the nut.
class XMark : public ui::Control {
 public:
  XMark(std::string name, Vec2 centre, double radius);
  std::string_view type_name() const override { return "X"; }
  void draw(render::Canvas& canvas) override;
};

// A finger laid across strings `span` to 1 of one fret row (named "barre" and the span). Its
// labels, one at each end, show `finger_number`.
class Barre : public ui::Control {
 public:
  static constexpr int MIN_SPAN = 2;
  static constexpr int MAX_SPAN = 6;

  // From string `span` to string 1 on the row at y, drawn `radius` thick on either side.
  Barre(int span, const ChordGrid& grid, double y, double radius);
  std::string_view type_name() const override { return "Barre"; }

  int span() const { return span_; }
  int finger_number() const { return finger_number_; }
  void set_finger_number(int finger);
  std::vector<ui::Label*> labels() const { return labels_; }
  void draw(render::Canvas& canvas) override;

 private:
  int span_;
  int finger_number_ = 1;
  std::vector<ui::Label*> labels_;
};

}  // namespace tavrin::app
