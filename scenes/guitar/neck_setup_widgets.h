#pragma once

// Drawn pieces of the neck setup: the drag hint with its two gestures, the hold-to-scroll button
// and the marks of the fret-position buttons.

#include <string>

#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/touch_button.h"

namespace tavrin::app {

// A card showing a finger that drags up and down ("naik_turun") or left and right
// ("kanan_kiri"), over a line of text; its animations are on the child `anim`.
class DragHint : public ui::Control {
 public:
  static constexpr const char* UP_DOWN = "naik_turun";
  static constexpr const char* LEFT_RIGHT = "kanan_kiri";

  DragHint(std::string name, render::Rect rect);
  std::string_view type_name() const override { return "DragHint"; }

  // Shows the card and loops the gesture with its words.
  void play(const char* gesture);
  // Hides the card if its gesture is playing.
  void stop();
  bool is_playing() const;

  void draw(render::Canvas& canvas) override;

 private:
  Vec2 finger_;  // offset of the drawn finger from the gesture's centre
  bool vertical_ = true;
  ui::Label* text_ = nullptr;
};

// Held to scroll the neck: a round button that takes its touch for itself (the cell below stays
// silent) and reports its press at once and its release when the finger lifts. Lit while held,
// or while its key holds it or a click keeps the scroll on (`held_on`).
class ScrollButton : public ui::TouchButton {
 public:
  ScrollButton(std::string name, render::Rect rect);
  std::string_view type_name() const override { return "ScrollButton"; }
  bool held_on = false;
  bool shows_pressed() const override { return is_pressed() || held_on; }
  void draw(render::Canvas& canvas) override;
};

// A small pencil badge on a fret-position button while editing is on.
class EditMark : public ui::Control {
 public:
  EditMark(std::string name, render::Rect rect);
  std::string_view type_name() const override { return "EditMark"; }
  void draw(render::Canvas& canvas) override;
};

// An icon drawn in code over its whole rectangle, in one colour.
class DrawnIcon : public ui::Control {
 public:
  using Paint = void (*)(render::Canvas&, const render::Rect&, render::Color);
  DrawnIcon(std::string name, render::Rect rect, Paint paint, render::Color color);
  std::string_view type_name() const override { return "DrawnIcon"; }
  void draw(render::Canvas& canvas) override;

 private:
  Paint paint_;
  render::Color color_;
};

}  // namespace tavrin::app
