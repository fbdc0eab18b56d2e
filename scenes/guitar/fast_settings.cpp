#include "scenes/guitar/fast_settings.h"

#include "platform/ui/theme.h"
#include "scenes/global/choice_save.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar.h"

namespace tavrin::app {

namespace {

// A lit dot on the toggle while its setting is on.
class OnIcon : public ui::Control {
 public:
  explicit OnIcon(render::Rect r) : Control("icon", r) {}
  void draw(render::Canvas& canvas) override {
    canvas.fill_circle({size.x / 2, size.y / 2}, size.x / 2,
                       ui::theme::faded(ui::theme::ACCENT, effective_opacity()));
  }
};

ui::ToggleButton* quick_toggle(ui::Control* parent, const char* group, const char* name,
                               const char* text, double x, ui::Control** icon) {
  auto* holder = parent->add<ui::Control>(group, render::Rect{x, 0, 312, FastSettings::HEIGHT});
  auto* t =
      holder->add<ui::ToggleButton>(name, text, render::Rect{0, 0, 312, FastSettings::HEIGHT});
  t->font_size = ui::theme::SMALL_FONT_SIZE;
  *icon = t->add<OnIcon>(render::Rect{270, 38, 20, 20});
  (*icon)->hide();
  return t;
}

}  // namespace

FastSettings::FastSettings() : Control("fast_settings", {0, 0, WIDTH, HEIGHT}) {
  whammy_ =
      quick_toggle(this, "whammy_bar_mode", "btn_whammybar_mode", "Whammy bar", 0, &whammy_icon_);
  sustain_ = quick_toggle(this, "sustain", "btn_sustain_mode", "Sustain", 328, &sustain_icon_);
  whammy_->on_toggled = [this](bool on) { _on_btn_whammybar_mode_toggled(on); };
  sustain_->on_toggled = [this](bool on) { _on_btn_sustain_mode_toggled(on); };
}

void FastSettings::_ready() {
  // Both read before either toggle: a toggle's handler reloads the document under us.
  const bool whammy = stored_switch(global().appdata, "whammy_bar");
  const bool sustain = stored_switch(global().appdata, "plektrum_sustain");
  if (whammy) whammy_->set_pressed(true);
  if (sustain) sustain_->set_pressed(true);
}

void FastSettings::_on_btn_whammybar_mode_toggled(bool on) {
  whammy_icon_->set_visible(on);
  if (!save_choice("the whammy bar", [on](Value& doc) { doc["settings"]["whammy_bar"] = on; })) {
    whammy_->set_pressed_no_signal(!on);
    whammy_icon_->set_visible(!on);
  }
  if (auto* guitar = dynamic_cast<Guitar*>(current_playing_screen()))
    guitar->reload_whammy_bar_setting();
}

void FastSettings::_on_btn_sustain_mode_toggled(bool on) {
  sustain_icon_->set_visible(on);
  if (!save_choice("the sustain", [on](Value& doc) { doc["settings"]["plektrum_sustain"] = on; })) {
    sustain_->set_pressed_no_signal(!on);
    sustain_icon_->set_visible(!on);
  }
}

}  // namespace tavrin::app
