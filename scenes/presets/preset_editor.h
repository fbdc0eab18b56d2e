#pragma once

// The preset editor: effect toggles, one window of knobs per effect, six test strings that loop
// on the preset bus while the user turns the knobs, and saving under a name. New mode starts
// with every effect off; edit mode opens a stored preset (its name fixed) and applies it to the
// preset bus. It always leaves to the preset list; the back request does nothing here.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/scene/scene_tree.h"
#include "platform/scene/timer.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/toggle_button.h"
#include "scenes/app/screen_paths.h"
#include "scenes/presets/preset_controls.h"
#include "scenes/guitar/senar.h"

namespace tavrin::app {

class PresetEditor : public ui::Control {
 public:
  static constexpr const char* PATH = PRESET_EDITOR_SCREEN;
  // A test string rings this long before it is struck again.
  static constexpr double LOOP_SECONDS = 3.0;
  static constexpr int NAME_MAX_LENGTH = 32;

  static constexpr std::string_view NO_EFFECT =
      "No effect selected, you cant save an empty preset..";
  static constexpr std::string_view NO_NAME = "Please insert name!";
  static constexpr std::string_view NAME_TAKEN = " is available. Please use other name.";
  static constexpr std::string_view SAVED = " saved.";
  static constexpr std::string_view UPDATED = " updated.";

  PresetEditor();
  ~PresetEditor() override;
  std::string_view type_name() const override { return "PresetEditor"; }

  // ---- screen state ----
  std::array<std::string, 6> tone_path;  // the current test sample set, string 1 to 6
  int current_senar = 0;                 // the test string started last; 0 before any
  Value effect_data;                     // the preset assembled by the last save

  bool edit_mode() const { return edit_mode_; }

  // ---- operations ----
  void prepare_app_type(bool dest);
  bool is_valid_preset_data() const;
  // Stores the preset under the name field's text and saves the document; false when the
  // document could not be written (the notice says so).
  bool generate_preset_data();
  // Shows the stored preset as the document was last loaded (_ready loads it).
  void load_preset_data();
  void main_menu_pressed(bool on, std::string_view effect);
  void play_current_senar(int n, bool on);
  void _on_loop_senar_timeout();
  void _on_generate_pressed();
  void exit();
  // Edit mode: the stored preset as text, to the clipboard and the messaging app.
  void share_preset();
  void hide_all_window();
  void button_on_check();
  void capture_default_value_to_label();
  void reset_effect_button();
  void refresh_string_button();

  // A slider moved: its caption, its knob and the preset bus follow.
  void _on_slider_value_changed(ParamSlider& slider, double value);
  void _on_selector_selected(ParamSelector& selector, int index);

  // ---- elements ----
  ui::ToggleButton* toggle(std::string_view effect) const;
  EffectWindow* window(std::string_view effect) const;
  ParamSlider* slider(std::string_view key) const;
  ui::LineEdit* name_field() const { return name_; }
  Senar* player() const { return player_; }
  // The toggles the guitar type offers, in screen order.
  std::vector<ui::ToggleButton*> offered_toggles() const;

  void draw(render::Canvas& canvas) override;

 protected:
  void _ready() override;
  void _exit_tree() override;
  void _input(const input::InputEvent& e) override;

 private:
  void build_header();
  void build_effects();
  void build_test_strings();
  void layout_toggles();
  // The effect's bus positions on the preset bus (the chain holds each name once).
  const std::vector<int>& bus_positions(std::string_view effect);
  void set_bus_enabled(std::string_view effect, bool on);
  void set_bus_param(std::string_view effect, std::string_view key, double value);
  Value window_group(const EffectWindow& w) const;
  void show_window(std::string_view effect);

  bool edit_mode_ = false;
  bool leaving_ = false;
  ui::LineEdit* name_;
  ui::Button* generate_;
  ui::Button* share_;
  ui::Button* exit_;
  ui::Control* mainmenu_;
  ui::Control* windows_;
  ui::Control* strings_;
  Senar* player_;
  scene::Timer* loop_;
  std::vector<std::pair<std::string, std::vector<int>>> positions_;
};

}  // namespace tavrin::app
