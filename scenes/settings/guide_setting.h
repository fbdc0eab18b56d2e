#pragma once

// The guide settings screen: the scale guide (a root and a scale type whose notes the fret cells
// mark, the blues scale's blue note apart) and auto strum (whether the hold-to-strum button works
// and the period, in ticks, with which a held cell repeats). A test strum repeats the strum
// sample at the chosen period. Everything is stored when the screen is left.

#include <memory>
#include <string>

#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/option_button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle_button.h"
#include "scenes/app/screen_paths.h"
#include "scenes/guitar/senar.h"
#include "scenes/guitar/volume_panel.h"

namespace tavrin::app {

class GuideSetting : public ui::Control {
 public:
  static constexpr const char* PATH = GUIDE_SETTING_SCREEN;
  static constexpr const char* STRUM_SAMPLE = "sound/strum/test_strum.wav";
  // The period's range, in ticks of the 60-per-second tick.
  static constexpr double MIN_LOOP_LENGTH = 1;
  static constexpr double MAX_LOOP_LENGTH = 30;

  GuideSetting();
  std::string_view type_name() const override { return "GuideSetting"; }

  // ---- screen state ----
  std::string current_scale_name = "C";
  std::string current_scale_extension = "Major";
  bool scale_guide_active = false;
  bool auto_strum_active = false;  // the test strum runs
  int loop_length = 10;
  int loop_timer = 0;

  void prepare_setting_data();
  void save_guide_setting();
  void play_sound();
  void stop_sound();

  void _on_activate_toggled(bool on);
  void _on_scale_name_item_selected(int index);
  void _on_scale_extension_item_selected(int index);
  void _on_auto_strum_activate_toggled(bool on);
  void _on_play_toggled(bool on);
  void _on_loop_length_value_changed(double value);
  void _on_exit_pressed();

  Senar* sound_player() const { return sound_player_; }
  void draw(render::Canvas& canvas) override;

 protected:
  void _ready() override;
  void _input(const input::InputEvent& e) override;
  void _physics_process(double delta) override;

 private:
  void build_scale_guide();
  void build_auto_strum();
  void show_scale_controls(bool on);
  void show_strum_controls(bool on);

  ui::ToggleButton* activate_;
  ui::OptionButton* scale_name_;
  ui::OptionButton* scale_extension_;
  ui::Control* preview_;
  ui::Label* guide_hint_;
  ui::ToggleButton* auto_strum_activate_;
  ui::Slider* loop_length_slider_;
  ui::Label* loop_length_caption_;
  ui::Label* rate_;
  ui::Label* strum_bpm_;
  ui::Label* strum_note_;
  VolumePanel* knob_;
  ui::ToggleButton* play_;
  ui::Label* strum_hint_;
  Senar* sound_player_;
  bool ticking_ = false;
  bool leaving_ = false;
};

void register_guide_setting_screen(scene::SceneTree& tree);

}  // namespace tavrin::app
