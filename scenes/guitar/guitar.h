#pragma once

// The guitar screen: the fretboard of the electric and fingerstyle types with its fret cells, the
// open strings, the bottom bar, the settings and preset panels and the performance controls. It
// is the playing screen (global's guitar_node) while it is up, and the effect chain calls back
// into it when the guitar bus is reset or a distortion preset is applied.

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/scene_tree.h"
#include "platform/scene/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/camera.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/toggle_button.h"
#include "scenes/app/screen_paths.h"
#include "scenes/global/effect_hooks.h"
#include "scenes/guitar/grip.h"
#include "scenes/guitar/guitar_widgets.h"
#include "scenes/guitar/neck_setup_widgets.h"
#include "scenes/global/playing_screen.h"
#include "scenes/recorder/recorder.h"
#include "scenes/guitar/senar.h"
#include "scenes/guitar/thumb_controls.h"

namespace tavrin::app {

class Guitar : public ui::Control, public PlayingScreen, public EffectHooks {
 public:
  static constexpr const char* PATH = GUITAR_SCREEN;

  // What a neck-setup drag changes.
  static constexpr int SET_NETRAL = 0;
  static constexpr int SET_FRET_RANGE = 1;
  static constexpr int SET_CAMERA_ZOOM = 2;
  static constexpr int SET_CAMERA_POS_X = 3;
  static constexpr int SET_CAMERA_POS_Y = 4;

  static constexpr const char* REC_FILE_EXT = ".wav";

  // Open-string button slots along the bottom, by slot "1".."6".
  static constexpr std::array<Vec2, 6> OPEN_STRING_SLOTS{Vec2{593, 1052}, Vec2{478, 1052},
                                                         Vec2{363, 1052}, Vec2{248, 1052},
                                                         Vec2{133, 1052}, Vec2{18, 1052}};

  Guitar();
  ~Guitar() override;
  std::string_view type_name() const override { return "Guitar"; }

  // The neck-setup drag in progress, the layout's neck values, and the bar's states.
  int setting_mode = SET_NETRAL;
  bool is_pressed = false;
  Vec2 current_touch_pos;
  double current_fret_range_slider_value = 0, current_camera_zoom_slider_value = 0,
         current_camera_pos_x_slider_value = 0, current_camera_pos_y_slider_value = 0;
  std::map<std::string, Vec2> default_fret_range;
  double default_setting_frets_range = 0, default_setting_neck_zoom = 0,
         default_setting_neck_position_x = 0, default_setting_neck_position_y = 0;
  bool whammybar_mode = false;
  bool is_fretpos_button_setting = false;
  std::string current_fretpos_key = "button_0";
  bool expanded = false;

  // What other screens and the effect chain call.
  void prepare_app_type(bool dest = false);
  void stop_all_sound();
  void reload_whammy_bar_setting();
  void init_gui(bool expand);
  void get_current_hand_mode();
  void init_open_string_pitch();
  // The open string's label ("F#4") under the stored tuning; also sets its player's pitch.
  std::string open_string_pitch(int nomor_senar);
  void refresh_available_grip();
  void get_default_neck_setting();
  void load_neck_setting();
  double bar_height() const;

  // The neck setup and the fret-position buttons (guitar_neck_setup.cpp, guitar_fretpos.cpp).
  void reset_neck_setting();
  void reset_fretboard_setting();
  void setting_option_button_off();
  void show_fretboard_setting_button(bool show);
  void reset_fretpos_button_gui();
  void _on_btn_fret_range_toggled(bool on);
  void _on_btn_camera_zoom_toggled(bool on);
  void _on_btn_camera_posx_toggled(bool on);
  void _on_btn_fretboard_toggled(bool on);
  void _on_btn_setup_neck_ok_pressed();
  void _on_btn_setup_neck_reset_pressed();
  void _on_btn_change_camera_posy_pressed();
  void _on_btn_change_camera_posy_released();
  void _on_button_fretpos_setting_pressed();
  void _on_button_fretpos_reset_pressed();
  void _on_tween_fretpos_tween_all_completed();
  void _on_fretpos_ok_pressed();
  void _on_fretpos_cancel_pressed();
  // The letter ("A" .. "D") that messages call a fret-position key ("button_0" ..) by.
  static std::string fretpos_letter(std::string_view key);

  // Touch gestures (guitar_gestures.cpp).
  void bending_and_slide(int ev_index, double pos_x, double pos_y, double relative_y);
  void whammy_bar(double pos_accelerometer_y);

  // The fast preset switch and the preset panel's choice (guitar_play_controls.cpp).
  void fast_presset_switch();
  void apply_preset_from_panel(const std::string& name);

  // Handlers of the bar's controls, panels and notes.
  void _on_op_pressed(int n);
  void _on_op_released(int n);
  void _on_perc_pressed(int n);
  void _on_muted_mode_pressed();
  void _on_muted_mode_released();
  void _on_fretless_mode_pressed();
  void _on_fretless_mode_released();
  void _on_autosrtum_mode_pressed();
  void _on_autosrtum_mode_released();
  void _on_switch_presset_pressed() { fast_presset_switch(); }
  void _on_stop_all_sound_pressed();
  void _on_btn_neck_setup_toggled(bool on);
  void _on_btn_preset_toggled(bool on);
  void _on_btn_preset_edit_toggled(bool on);
  void _on_fret_range_value_changed(double v);
  void _on_camera_zoom_value_changed(double v);
  void _on_camera_posx_value_changed(double v);
  void _on_camera_posy_value_changed(double v);
  void _on_btn_app_setup_pressed() { open_screen("scenes/setting"); }
  void _on_btn_guide_pressed() { open_screen("scenes/guide_setting"); }
  void _on_btn_percussion_setting_pressed() { open_screen("scenes/percussion_setting"); }
  void _on_btn_help_pressed() { open_screen("scenes/help"); }
  void _on_btn_playlist_pressed() { open_screen("scenes/record_playlist"); }
  void _on_btn_prepare_preset_pressed() { open_screen("scenes/prepare_preset"); }
  void _on_btn_preset_new_pressed();
  void _on_bt_privacy_policy_pressed();
  void _on_latency_note_ok_pressed();
  void _on_latency_note_dont_show_pressed();
  void _on_back_request();
  void _on_guitar_tree_exited();

  // The recorder and looper (is_recording, looper_is_playing, ... live there).
  Recorder& recorder() const { return *recorder_; }
  void save_loop_sound() { recorder_->save_loop_sound(); }

  void guitar_prepare_app_type(bool distortion) override {
    thumb_controls_bus_changed(*find<ui::Control>("neck_setup/buttons/gui"));
    prepare_app_type(distortion);
  }
  void grips_prepare_app_type() override;

  Grip* grip(int nomor_senar, int nomor_grip) const;
  ui::Camera* camera() const { return camera_; }
  Senar* open_string_player(int n) const { return open_players_[size_t(n - 1)]; }
  Senar* percussion_player(int n) const { return perc_players_[size_t(n - 1)]; }

 protected:
  void _ready() override;
  void _exit_tree() override;
  void _input(const input::InputEvent& e) override;
  void _process(double delta) override;
  bool has_frame_work() const override;

 private:
  // Desktop: a key holds one of the hold-to-use buttons as a finger would.
  void hold_by_key(HoldButton* button, bool down);
  void build_layout();
  void build_neck();
  void build_bar();
  void build_settings_panel();
  // The neck's rows of the settings panel from `top` down; where they end.
  double build_neck_rows(ui::Control* setup, double top);
  void build_fretpos_controls();
  void place_fretpos_buttons();
  void fretpos_button_pressed(int k);
  // Moves the view to a scroll value over the fret-position glide.
  void glide_camera_posy(double to);
  void show_fret_numbers(bool show);
  // The neck-setup drag of one touch event (the touch-down captures, moves change the target).
  void neck_setup_touch(const input::TouchEvent& e);
  void place_view_y(double posy);
  // After any neck value changed: the scroll's reach, the background and strings over the view,
  // the fret distance, the cells under the bar and the values the panel shows.
  void settle_neck();
  void show_slider_values();
  void build_preset_panel();
  void build_latency_note();
  void build_recorder();
  void place_recorder_buttons();
  void show_latency_note();
  void fill_preset_list();
  void place_panels();
  void layout_bar_buttons();
  void open_screen(const char* path);
  void handle_touch(const input::TouchEvent& e);
  int guitar_type() const;
  std::vector<Grip*> grips() const;

  ui::Camera* camera_ = nullptr;
  ui::TextureRect* bg_ = nullptr;
  ui::Control* neck_ = nullptr;
  ui::Control* senar_ = nullptr;
  ui::Control* frets_ = nullptr;
  ui::Control* dots_ = nullptr;
  ui::Control* neck_setup_ = nullptr;
  std::array<Senar*, 6> open_players_{};
  std::array<Senar*, 4> perc_players_{};
  std::array<HoldButton*, 6> op_buttons_{};
  std::array<HoldButton*, 4> perc_buttons_{};
  ui::Slider* fret_range_ = nullptr;
  ui::Slider* camera_zoom_ = nullptr;
  ui::Slider* camera_posx_ = nullptr;
  ui::Slider* camera_posy_ = nullptr;
  std::vector<ui::Control*> dot_nodes_;
  std::vector<ui::Control*> fret_wires_;
  std::array<ui::Label*, 4> slider_values_{};
  DragHint* setup_guide_ = nullptr;
  DragHint* fretpos_setup_guide_ = nullptr;
  scene::Tween* tween_fretpos_ = nullptr;
  // The finger whose drag changes the neck value: the latest touch-down, unless it landed on a
  // slider (the slider takes that drag itself).
  int setup_finger_ = -1;
  bool settling_ = false;
  std::unique_ptr<Recorder> recorder_;
  bool leaving_ = false;
};

std::unique_ptr<scene::Node> make_guitar_screen();
// The stored hand mode puts the strings, and the controls that follow them, on the right.
bool right_hand_mode();
// The fretboard picture of the stored skin, or of the skin numbered `skin`.
std::filesystem::path neck_background_image();
std::filesystem::path neck_background_image(int skin);
// The guitar screen (the acoustic type's chord pad registers on its own).
void register_guitar_screens(scene::SceneTree& tree);

// The two presets the fast switch works on: global's "Clean" then "Metal" at the start, then the
// last two chosen in the preset panel. An element without a name means no preset.
std::vector<std::optional<std::string>>& fast_switch_list();

// The percussion sounds the pads offer: sound name (also its sample's base name) -> pad label.
const std::vector<std::pair<std::string, std::string>>& percussion_name_init_library();
// The pad label of a sound name; empty for a name the library lacks.
std::string percussion_label(std::string_view sound);
// The packaged sample of a sound name; empty (a silent pad) for no name.
std::string percussion_sample(std::string_view sound);

}  // namespace tavrin::app
