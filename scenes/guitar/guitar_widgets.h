#pragma once

// Small drawn pieces of the guitar screen: the held pads of the bar (open strings, percussion,
// the hold-to-use modes), a cell's glow and scale-guide cover, fret wires, position markers and
// the drawn strings.

#include <functional>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/touch_button.h"

namespace tavrin::app {

// A touch button with a face: lit while a finger (or, on the desktop, its key) holds it. Its
// caption is a child `Label`.
class HoldButton : public ui::TouchButton {
 public:
  HoldButton(std::string name, std::string caption, render::Rect rect);
  std::string_view type_name() const override { return "HoldButton"; }
  render::Color face;
  render::Color lit;
  bool key_held = false;
  bool shows_pressed() const override { return is_pressed() || key_held; }
  void draw(render::Canvas& canvas) override;
};

// A soft disc of light around the string where a finger presses.
class Glow : public ui::Control {
 public:
  Glow(std::string name, render::Rect rect, render::Color color);
  std::string_view type_name() const override { return "Glow"; }
  render::Color color;
  void draw(render::Canvas& canvas) override;
};

// A filled ring behind a note name: the scale guide's mark on a cell.
class Cover : public ui::Control {
 public:
  Cover(std::string name, render::Rect rect, render::Color color);
  std::string_view type_name() const override { return "Cover"; }
  render::Color color;
  void draw(render::Canvas& canvas) override;
};

// A fret wire across the neck; its position is the wire's centre line at its left end.
class FretWire : public ui::Control {
 public:
  FretWire(std::string name, double y, bool nut);
  std::string_view type_name() const override { return "FretWire"; }
  bool nut;
  void draw(render::Canvas& canvas) override;
};

// The neck's sides and the binding along both edges of the board; follows the background.
class NeckBinding : public ui::Control {
 public:
  NeckBinding(std::string name, double length);
  std::string_view type_name() const override { return "NeckBinding"; }
  void draw(render::Canvas& canvas) override;
};

// A pearl inlay; the twelfth fret's is doubled.
class PositionDot : public ui::Control {
 public:
  PositionDot(std::string name, Vec2 centre, bool doubled);
  std::string_view type_name() const override { return "PositionDot"; }
  bool doubled;
  void draw(render::Canvas& canvas) override;
};

// A capo clamped behind a fret wire; the neck from the nut down to it is shaded, since it no
// longer sounds. Its rectangle reaches from the nut to that wire.
class CapoBar : public ui::Control {
 public:
  CapoBar(std::string name, int fret);
  std::string_view type_name() const override { return "CapoBar"; }
  int fret;
  void set_wire_y(double y);
  void draw(render::Canvas& canvas) override;
};

// The number of the lowest fret in view, on the neck's edge, so that a player up the neck knows
// where they are. Its text is the child `Label`.
class FretMarker : public ui::Control {
 public:
  explicit FretMarker(std::string name);
  std::string_view type_name() const override { return "FretMarker"; }
  void set_fret(int fret);
  int fret() const { return fret_; }
  void draw(render::Canvas& canvas) override;

 private:
  ui::Label* label_;
  int fret_ = 0;
};

// One drawn string, its x the string's centre line; thickness grows from string 1 to 6. Steel
// strings, or nylon trebles with wound basses for the fingerstyle guitar.
class DrawnString : public ui::Control {
 public:
  DrawnString(std::string name, int nomor_senar, double length);
  std::string_view type_name() const override { return "DrawnString"; }
  int nomor_senar;
  bool nylon = false;
  void draw(render::Canvas& canvas) override;
};

// A panel that fades in when it opens: add_fade once when it is built, fade_in as it shows.
void add_fade(ui::Control* c);
void fade_in(ui::Control* c);

}  // namespace tavrin::app
