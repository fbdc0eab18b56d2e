#pragma once

// The guitar screen's plain controls in its small type: the bar's buttons and toggles, and the
// muted captions of its panels.

#include <string>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "platform/ui/toggle_button.h"

namespace tavrin::app {

ui::Button* bar_button(ui::Control* parent, std::string name, std::string text, render::Rect r);
ui::ToggleButton* bar_toggle(ui::Control* parent, std::string name, std::string text,
                             render::Rect r);
ui::Label* bar_caption(ui::Control* parent, std::string name, std::string text, render::Rect r,
                       double size = ui::theme::SMALL_FONT_SIZE);

}  // namespace tavrin::app
