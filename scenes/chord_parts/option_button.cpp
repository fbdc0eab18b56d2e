/*
 * Handles a press on one choice of a radio group, releasing the siblings without a signal so that
 * on_option_toggled is called for the pressed button alone.
 */
#include "scenes/chord_parts/option_button.h"

#include "platform/scene/node_handle.h"

namespace tavrin::app {

ChordOptionButton::ChordOptionButton(std::string name, std::string text, render::Rect rect)
    : ui::ToggleButton(std::move(name), text, rect), teks(std::move(text)) {
  font_size = 28;
}

void ChordOptionButton::activate() {
  const bool on = !pressed();
  if (on && parent()) {
    for (const auto& sibling : parent()->children())
      if (auto* other = dynamic_cast<ChordOptionButton*>(sibling.get()); other && other != this)
        other->set_pressed_no_signal(false);
  }
  set_pressed_no_signal(on);
  // The option handler may destroy this button, so the handle is tested before on_pressed is read.
  scene::NodeHandle<ChordOptionButton> self(this);
  if (on_option_toggled) on_option_toggled(*this, on);
  if (self && on_pressed) on_pressed();
}

}  // namespace tavrin::app
