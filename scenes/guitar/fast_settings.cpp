/*
 * Runs three toggles that each act at once and then save their setting. A handler shows the new
 * state first, tries the save, and on failure puts the button and its dot back with the silent
 * setter, so the handler is not entered again. At the start the two stored switches are replayed
 * through their handlers, while the MIDI toggle only copies the state of the live output.
 */
#include "scenes/guitar/fast_settings.h"

#include "platform/ui/theme.h"
#include "scenes/dialogs/popup.h"
#include "scenes/global/app_context.h"
#include "scenes/global/choice_save.h"
#include "scenes/global/live_midi.h"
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

// The step leaves a gap of 8 between toggles; three of them end at 2 * 216 + 208 = 640, the
// panel's WIDTH.
constexpr double TOGGLE_W = 208, TOGGLE_STEP = 216;

// Builds a toggle inside its own holder and hands its dot back through `icon`. The dot starts
// hidden, so whoever changes the toggle's state must also set the dot.
ui::ToggleButton* quick_toggle(ui::Control* parent, const char* group, const char* name,
                               const char* text, double x, ui::Control** icon) {
  auto* holder =
      parent->add<ui::Control>(group, render::Rect{x, 0, TOGGLE_W, FastSettings::HEIGHT});
  auto* t = holder->add<ui::ToggleButton>(name, text,
                                          render::Rect{0, 0, TOGGLE_W, FastSettings::HEIGHT});
  t->font_size = ui::theme::SMALL_FONT_SIZE;
  // The lit dot in the corner, clear of the caption.
  *icon = t->add<OnIcon>(render::Rect{TOGGLE_W - 28, 12, 16, 16});
  (*icon)->hide();
  return t;
}

}  // namespace

FastSettings::FastSettings() : Control("fast_settings", {0, 0, WIDTH, HEIGHT}) {
  whammy_ =
      quick_toggle(this, "whammy_bar_mode", "btn_whammybar_mode", "Whammy bar", 0, &whammy_icon_);
  sustain_ =
      quick_toggle(this, "sustain", "btn_sustain_mode", "Sustain", TOGGLE_STEP, &sustain_icon_);
  midi_ = quick_toggle(this, "midi", "btn_midi_out", "MIDI out", 2 * TOGGLE_STEP, &midi_icon_);
  whammy_->on_toggled = [this](bool on) { _on_btn_whammybar_mode_toggled(on); };
  sustain_->on_toggled = [this](bool on) { _on_btn_sustain_mode_toggled(on); };
  midi_->on_toggled = [this](bool on) { _on_btn_midi_out_toggled(on); };
}

void FastSettings::_ready() {
  // Both read before either toggle: a toggle's handler reloads the document under us.
  const bool whammy = stored_switch(global().appdata, "whammy_bar");
  const bool sustain = stored_switch(global().appdata, "plektrum_sustain");
  // Only a stored "on" needs pressing, since the dots start hidden; the press runs the handler,
  // which lights the dot.
  if (whammy) whammy_->set_pressed(true);
  if (sustain) sustain_->set_pressed(true);
  restore_live_midi();
  // Read back from the live output rather than from the document, so a port that did not open
  // shows as off. The silent setter keeps the handler from switching and saving again.
  midi_->set_pressed_no_signal(context().live_midi.is_on());
  midi_icon_->set_visible(context().live_midi.is_on());
}

void FastSettings::_on_btn_midi_out_toggled(bool on) {
  LiveMidi& live = context().live_midi;
  // When the output cannot start, the toggle falls back and nothing is saved, so the stored
  // setting stays as it was.
  if (on && !live.set_on(true, general_midi_program())) {
    midi_->set_pressed_no_signal(false);
    popup().show_popup("MIDI out is off: " + live.why_off() + ".");
    return;
  }
  if (!on) live.set_on(false, 0);
  midi_icon_->set_visible(on);
  if (!save_choice("MIDI out", [on](Value& doc) { doc["settings"]["midi_out"] = on; })) {
    // The output was switched before the save, so a failed save has to switch it back. The toggle
    // then follows is_on(), because switching back on may fail too.
    live.set_on(!on, general_midi_program());
    midi_->set_pressed_no_signal(live.is_on());
    midi_icon_->set_visible(live.is_on());
    return;
  }
  if (on) popup().show_popup(std::string("MIDI out is on: connect to the port \"") +
                             LiveMidi::PORT_NAME + "\".");
}

void FastSettings::_on_btn_whammybar_mode_toggled(bool on) {
  whammy_icon_->set_visible(on);
  if (!save_choice("the whammy bar", [on](Value& doc) { doc["settings"]["whammy_bar"] = on; })) {
    whammy_->set_pressed_no_signal(!on);
    whammy_icon_->set_visible(!on);
  }
  // The cast gives null when another screen is playing, and then there is nothing to reload.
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
