/*
 * Adds the bar's buttons, toggles and captions to a parent control and sets their shared look:
 * small type for buttons and toggles, the caller's size and the muted colour for captions. The
 * returned pointer is for further setup, such as press handlers.
 */
#include "scenes/guitar/guitar_buttons.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

ui::Button* bar_button(ui::Control* parent, std::string name, std::string text, Rect r) {
  auto* b = parent->add<ui::Button>(std::move(name), std::move(text), r);
  b->font_size = th::SMALL_FONT_SIZE;
  return b;
}

ui::ToggleButton* bar_toggle(ui::Control* parent, std::string name, std::string text, Rect r) {
  auto* b = parent->add<ui::ToggleButton>(std::move(name), std::move(text), r);
  b->font_size = th::SMALL_FONT_SIZE;
  return b;
}

ui::Label* bar_caption(ui::Control* parent, std::string name, std::string text, Rect r,
                       double size) {
  auto* l = parent->add<ui::Label>(std::move(name), std::move(text), r);
  l->font_size = size;
  l->color = th::MUTED;
  return l;
}

}  // namespace tavrin::app
