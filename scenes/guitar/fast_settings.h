#pragma once

// The quick toggles: the whammy bar, the open strings' sustain and the live MIDI output,
// switched and stored at once.

#include "platform/ui/control.h"
#include "platform/ui/toggle_button.h"

namespace tavrin::app {

class FastSettings : public ui::Control {
 public:
  static constexpr double WIDTH = 640, HEIGHT = 96;
  FastSettings();
  std::string_view type_name() const override { return "FastSettings"; }

  void _on_btn_whammybar_mode_toggled(bool on);
  void _on_btn_sustain_mode_toggled(bool on);
  void _on_btn_midi_out_toggled(bool on);

 protected:
  void _ready() override;

 private:
  ui::ToggleButton* whammy_;
  ui::ToggleButton* sustain_;
  ui::ToggleButton* midi_;
  ui::Control* whammy_icon_;
  ui::Control* sustain_icon_;
  ui::Control* midi_icon_;
};

}  // namespace tavrin::app
