/*
 * Runs a whole-number stepper: both buttons go through set_value, which clamps, stores, refreshes
 * the label and buttons through show, and then tells the listener.
 */
#include "scenes/chord_parts/base_fret_stepper.h"

#include <algorithm>
#include <string>

#include "platform/ui/theme.h"

namespace tavrin::app {

namespace th = ui::theme;

BaseFretStepper::BaseFretStepper(render::Rect r) : ui::Control("base_fret", r) {
  // Both buttons are squares of the control's height and the label takes what lies between: a rect
  // 300 wide and 80 high leaves it 140.
  const double side = r.h;
  minus_ = add<ui::Button>("minus", "\u2212", render::Rect{0, 0, side, side});
  minus_->font_size = th::TITLE_FONT_SIZE;
  minus_->on_pressed = [this] { set_value(value_ - 1); };
  label_ = add<ui::Label>("Label", "", render::Rect{side, 0, r.w - 2 * side, side});
  label_->font_size = th::TITLE_FONT_SIZE;
  label_->align = render::Align::Center;
  plus_ = add<ui::Button>("plus", "+", render::Rect{r.w - side, 0, side, side});
  plus_->font_size = th::TITLE_FONT_SIZE;
  plus_->on_pressed = [this] { set_value(value_ + 1); };
  show();
}

void BaseFretStepper::set_value(int v) {
  v = std::clamp(v, MIN, MAX);
  // Asking for 0 at value 1 clamps back to 1 and ends here, so the listener hears of real changes
  // only.
  if (v == value_) return;
  value_ = v;
  show();
  if (on_value_changed) on_value_changed(value_);
}

void BaseFretStepper::show() {
  label_->set_text(std::to_string(value_));
  minus_->set_disabled(value_ <= MIN);
  plus_->set_disabled(value_ >= MAX);
}

std::string BaseFretStepper::display_text() const {
  return std::to_string(value_);
}

void BaseFretStepper::draw(render::Canvas& canvas) {
  canvas.fill_rounded_rect({0, 0, size.x, size.y}, th::RADIUS,
                           th::faded(th::PANEL, effective_opacity()));
}

}  // namespace tavrin::app
