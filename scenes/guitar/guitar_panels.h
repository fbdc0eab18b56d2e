#pragma once

// The panels the bar opens: the settings panel (the neck setup's rows, the quick toggles and the
// screens opened from it) and the preset panel (the stored presets to choose from, the preset list
// and a new preset). One is open at a time; while the recorder's save popup shows, neither opens.

#include <functional>
#include <string>

#include "platform/ui/control.h"
#include "scenes/app/screen_paths.h"

namespace tavrin::app {

class NeckSetup;
class Recorder;

// What the bar's panels need of the screen they sit on.
struct BarPanelsHost {
  ui::Control* screen = nullptr;    // finds the bar's toggles and the record popup; opens screens
  ui::Control* layer = nullptr;     // `neck_setup`: gets the panels
  NeckSetup* neck_setup = nullptr;  // the settings panel's neck rows; they close with the panel
  std::function<Recorder&()> recorder;  // a take's stop button is the settings toggle
  std::function<double()> bar_height;
  std::function<void(const std::string& name)> apply_preset;  // a preset chosen in the panel
};

class BarPanels {
 public:
  // What the preset panel says when it offers nothing; the preset list says the first too.
  static constexpr const char* NO_ACTIVE_PRESET_SUITS =
      "No active preset suits this guitar. Switch one on in the Preset list.";
  explicit BarPanels(BarPanelsHost host);
  BarPanels(const BarPanels&) = delete;
  BarPanels& operator=(const BarPanels&) = delete;

  // The panels sit just above the bar, higher when the open strings take the bar's top row.
  void place_panels();
  // The settings panel's link row: the percussion setup only in fingerstyle, privacy after it.
  void place_links(bool fingerstyle);
  // The fingerstyle type's percussion setup link.
  void show_percussion_setting();
  // The back request's first step: the preset panel closes, else the settings panel; false when
  // neither was open.
  bool close_open_panel();
  // Held to scroll, the neck shows whole: the drag targets let go and both panels close.
  void close_for_scroll();

  void _on_btn_neck_setup_toggled(bool on);
  void _on_btn_preset_toggled(bool on);
  void _on_btn_preset_edit_toggled(bool on);
  void _on_btn_app_setup_pressed() { open_screen(SETTING_SCREEN); }
  void _on_btn_guide_pressed() { open_screen(GUIDE_SETTING_SCREEN); }
  void _on_btn_percussion_setting_pressed() { open_screen(PERCUSSION_SETTING_SCREEN); }
  void _on_btn_help_pressed() { open_screen(HELP_SCREEN); }
  void _on_btn_playlist_pressed() { open_screen(RECORD_PLAYLIST_SCREEN); }
  void _on_btn_prepare_preset_pressed() { open_screen(PREPARE_PRESET_SCREEN); }
  void _on_btn_preset_new_pressed();
  void _on_bt_privacy_policy_pressed();

 private:
  void build_settings_panel();
  void build_preset_panel();
  void fill_preset_list();
  // A preset chosen in the panel is in force and the panel closes.
  void choose_from_panel(const std::string& name);
  // While the recorder's save popup shows, the bar's panels stay closed and `toggle` off.
  bool kept_closed_while_saving(const char* toggle);
  void open_screen(const char* path);
  ui::Control* node(const char* path) const;

  BarPanelsHost host_;
};

}  // namespace tavrin::app
