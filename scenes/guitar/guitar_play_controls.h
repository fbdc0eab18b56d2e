#pragma once

// The bar at the bottom of the guitar screen and the controls played on it: the open strings'
// buttons (top row, when the bar is expanded), the toggles of the settings and preset panels, the
// fast preset switch, stop-all, the volume control and the effect pedal, then the electric type's
// hold-to-use modes (Mute, Fretless, Auto) or the fingerstyle's four percussion pads.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/ui/control.h"
#include "platform/ui/toggle_button.h"
#include "scenes/guitar/guitar_widgets.h"

namespace tavrin::app {

// What the bar needs of the screen it sits on.
struct PlayControlsHost {
  ui::Control* layer = nullptr;  // `neck_setup`: gets the bar; its tree has the fret wires
  std::function<void(int n)> open_string_pressed, open_string_released, pad_pressed;
  std::function<void(bool on)> settings_toggled, presets_toggled;
  std::function<void()> stop_all_sound_pressed;
  std::function<bool()> looper_playing;                 // the volume control follows the looper
  std::function<void(bool distortion)> set_distortion;  // the pedal's sample set
};

class PlayControls {
 public:
  // Open-string button slots along the bottom, by slot "1".."6".
  static constexpr std::array<Vec2, 6> OPEN_STRING_SLOTS{Vec2{593, 1052}, Vec2{478, 1052},
                                                         Vec2{363, 1052}, Vec2{248, 1052},
                                                         Vec2{133, 1052}, Vec2{18, 1052}};

  explicit PlayControls(PlayControlsHost host);
  PlayControls(const PlayControls&) = delete;
  PlayControls& operator=(const PlayControls&) = delete;

  // `neck_setup/buttons/gui`: the row that also takes the recorder's and the thumb's buttons.
  ui::Control* gui() const;
  // The settings panel's toggle, which is the recorder's stop button during a take.
  ui::ToggleButton* settings_toggle() const;
  // The open strings' buttons then the pads: they sound in every mode.
  std::vector<const ui::Control*> sounding_buttons() const;
  void set_open_string_label(int n, const std::string& text);
  void set_pad_label(int n, const std::string& text);

  // The bar as stored: expanded (with the open strings' row) or compact, the open strings on the
  // hand's side, the type's buttons, and the bottom row laid out.
  void show_expanded(bool expand);
  void place_open_strings(bool right_hand);
  void show_guitar_type(bool fingerstyle);
  void layout_bar_buttons(bool fingerstyle);
  // The round row of the bar that starts at `bar_top`: the thumb's controls and the recorder's
  // buttons (once the recorder is built) from the sixth string's edge (`right_hand` puts it on
  // the right).
  void place_round_row(bool right_hand, double bar_top);
  // Desktop: keys 1 to 6 strike the open strings; M, F and A hold Mute, Fretless and Auto as a
  // finger would.
  void key(const input::KeyEvent& k);

  // The fast switch goes to the other of the two presets of fast_switch_list(); a preset chosen
  // in the panel becomes the second, the one used before the first.
  void fast_presset_switch();
  void apply_preset_from_panel(const std::string& name);

  void _on_muted_mode_pressed();
  void _on_muted_mode_released();
  void _on_fretless_mode_pressed();
  void _on_fretless_mode_released();
  void _on_autosrtum_mode_pressed();
  void _on_autosrtum_mode_released();
  void _on_switch_presset_pressed() { fast_presset_switch(); }

 private:
  void build_open_strings(ui::Control* buttons);
  void build_gui(ui::Control* buttons);
  void build_holds(ui::Control* buttons);
  void build_pads(ui::Control* buttons);
  // A key holds the button where it is shown; a finger on it holds it already.
  void hold_by_key(HoldButton* button, bool down);
  void play_fret_animation(const char* name);

  PlayControlsHost host_;
  std::array<HoldButton*, 6> op_buttons_{};
  std::array<HoldButton*, 4> perc_buttons_{};
};

// The two presets the fast switch works on: global's "Clean" then "Metal" at the start, then the
// last two chosen in the preset panel. An element without a name means no preset.
std::vector<std::optional<std::string>>& fast_switch_list();

// The percussion sounds the pads offer: sound name (also its sample's base name) -> pad label.
const std::vector<std::pair<std::string, std::string>>& percussion_name_init_library();
// What a pad reads for a sound: percussion_names.h.
// The packaged sample of a sound name; empty (a silent pad) for no name.
std::string percussion_sample(std::string_view sound);

}  // namespace tavrin::app
