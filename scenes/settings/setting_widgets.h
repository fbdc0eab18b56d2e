#pragma once

// Pieces the settings screens share: the header with its exit button and title, a titled section
// panel, the check mark that tells a chosen button, and the way back to the guitar screen.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle_button.h"

namespace tavrin::app {

// The mark of a chosen button: a small tick in a disc at the button's top-right corner. Named
// `icon`; hidden until the button is chosen.
class CheckIcon : public ui::Control {
 public:
  static constexpr double SIDE = 30;
  explicit CheckIcon(const ui::Control& owner);
  std::string_view type_name() const override { return "CheckIcon"; }
  void draw(render::Canvas& canvas) override;
};

// A drawn mark filling its owner's face (a play or stop sign on a toggle), in the owner's ink.
class DrawnMark : public ui::Control {
 public:
  using Paint = void (*)(render::Canvas&, const render::Rect&, render::Color);
  DrawnMark(std::string name, const ui::Control& owner, Paint paint);
  std::string_view type_name() const override { return "DrawnMark"; }
  void draw(render::Canvas& canvas) override;

 private:
  Paint paint_;
};

// The exit button (`exit`, a back arrow at the top left) and the title beside it.
ui::Button* add_screen_header(ui::Control* screen, const std::string& title,
                              std::function<void()> on_exit);

// A raised panel with its caption along the top; children go below SECTION_TOP.
inline constexpr double SECTION_TOP = 56;
ui::Panel* add_section(ui::Control* parent, std::string name, const std::string& caption,
                       render::Rect rect);

// A toggle with a check mark child `icon`, hidden.
ui::ToggleButton* add_check_toggle(ui::Control* parent, std::string name, std::string text,
                                   render::Rect rect, double font_size);
void show_check(ui::ToggleButton* toggle, bool chosen);

// A muted caption at the left of a row of choices.
ui::Label* add_row_caption(ui::Control* parent, std::string text, render::Rect rect);

// Changes to the guitar screen (once: a second exit in the same frame does nothing).
void leave_to_guitar(ui::Control& screen, bool& leaving);

// Fills the screen with the stage colour.
void draw_stage(render::Canvas& canvas, const ui::Control& screen);

}  // namespace tavrin::app
