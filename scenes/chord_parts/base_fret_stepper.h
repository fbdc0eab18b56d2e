#pragma once

// The custom chord builder's base-fret control `base_fret`: a whole number shown in its `Label`,
// stepped down and up with its two buttons and kept within MIN to MAX, so the box's four rows
// never reach past the highest fret the chord pad plays.

#include <functional>

#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "scenes/chord_parts/chord_tones.h"

namespace tavrin::app {

class BaseFretStepper : public ui::Control {
 public:
  static constexpr int MIN = 1;
  static constexpr int MAX = MAX_CHORD_FRET - 3;  // the fourth row at the highest fret

  explicit BaseFretStepper(render::Rect rect);
  std::string_view type_name() const override { return "BaseFretStepper"; }

  int value() const { return value_; }
  // Clamped into MIN..MAX; reports a changed value like the buttons do.
  void set_value(int v);
  std::function<void(int value)> on_value_changed;

  std::string display_text() const override;
  void draw(render::Canvas& canvas) override;

 private:
  void show();

  int value_ = MIN;
  ui::Button* minus_;
  ui::Button* plus_;
  ui::Label* label_;
};

}  // namespace tavrin::app
