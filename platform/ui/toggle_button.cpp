/*
 * Keeps an on/off state and, through a shared group, switches the other members off when one goes
 * on. Taps pass through activate() into set_pressed().
 */
#include "platform/ui/toggle_button.h"

namespace tavrin::ui {

ToggleButton* ButtonGroup::pressed_button() const {
  for (const auto& m : members_)
    if (ToggleButton* b = m.get(); b && b->pressed()) return b;
  return nullptr;
}

ToggleButton::ToggleButton(std::string name, std::string text, render::Rect r)
    : Button(std::move(name), std::move(text), r) {}

void ToggleButton::set_group(std::shared_ptr<ButtonGroup> group) {
  group_ = std::move(group);
  if (group_) group_->members_.emplace_back(this);
}

void ToggleButton::set_pressed(bool on) {
  if (on == pressed_) return;
  pressed_ = on;
  queue_redraw();
  // Callbacks run below may destroy this button; the handle then turns empty and on_toggled is not
  // touched.
  scene::NodeHandle<ToggleButton> self(this);
  if (on && group_) {
    for (auto m : group_->members_)
      if (ToggleButton* other = m.get(); other && other != this) other->set_pressed(false);
  }
  if (self && on_toggled) on_toggled(pressed_);
}

void ToggleButton::activate() {
  // Tapping the member that is on still runs on_pressed, but not on_toggled.
  if (pressed_ && group_ && !group_->allow_unpress) {
    if (on_pressed) on_pressed();
    return;
  }
  scene::NodeHandle<ToggleButton> self(this);
  set_pressed(!pressed_);
  if (self && on_pressed) on_pressed();
}

void ToggleButton::draw(render::Canvas& canvas) {
  draw_face(canvas, pressed_);
}

}  // namespace tavrin::ui
