#pragma once

// The settings screen: each string's tuning (an octave down to an octave up, with a test sound
// before and after the change), the named tunings that set all six, the capo, the fretting hand, the fretboard picture, the guitar type, and
// whether the open strings and the note names of pressed cells show. Every choice is stored the
// moment it is made; leaving always opens the guitar screen, which starts from what is stored.

#include <array>
#include <memory>
#include <string>

#include "platform/scene/scene_tree.h"
#include "platform/scene/timer.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle_button.h"
#include "scenes/app/screen_paths.h"
#include "scenes/global/global.h"
#include "scenes/guitar/senar.h"

namespace tavrin::app {

class Setting : public ui::Control {
 public:
  static constexpr const char* PATH = SETTING_SCREEN;
  // How long after the last tuning press the new note sounds and its label follows.
  static constexpr double TUNING_WAIT = 0.5;

  Setting();
  std::string_view type_name() const override { return "Setting"; }

  // String n (1..6): up and down by a semitone, back to standard, and the timer's timeout.
  void _on_up_pressed(int n) { tune(n, +1); }
  void _on_down_pressed(int n) { tune(n, -1); }
  void _on_reset_pressed(int n);
  void _on_timer_timeout(int n);
  // The named tunings, one back or on; the capo a fret up or down, or off.
  void _on_btn_tuning_prev_pressed() { step_named_tuning(-1); }
  void _on_btn_tuning_next_pressed() { step_named_tuning(+1); }
  void _on_capo_up_pressed() { move_capo(global().capo() + 1); }
  void _on_capo_down_pressed() { move_capo(global().capo() - 1); }
  void _on_capo_reset_pressed() { move_capo(0); }

  void _on_l_hand_mode_toggled(bool on) { choose_hand(on, "left"); }
  void _on_r_hand_mode_toggled(bool on) { choose_hand(on, "right"); }
  void _on_bt_dark_toggled(bool on) { choose_skin(on, 0); }
  void _on_bt_light_toggled(bool on) { choose_skin(on, 1); }
  void _on_bt_dirt_toggled(bool on) { choose_skin(on, 2); }
  void _on_elektrik_mode_toggled(bool on);
  void _on_akustik_mode_toggled(bool on);
  void _on_fingerstyle_mode_toggled(bool on);
  void _on_btn_openstring_visibility_toggled(bool on) { store_switch(on, "expand", openstring_); }
  void _on_btn_note_name_visibility_toggled(bool on) { store_switch(on, "fret_label", note_name_); }
  void _on_exit_pressed();

  Senar* test_player(int n) const { return players_[size_t(n - 1)]; }
  scene::Timer* timer(int n) const { return timers_[size_t(n - 1)]; }

  void draw(render::Canvas& canvas) override;

 protected:
  void _ready() override;
  void _input(const input::InputEvent& e) override;

 private:
  void build_tuning();
  void build_choices();
  // Every choice's toggle as the settings document holds it (after a save that failed too).
  void show_stored_choices();
  ui::Control* choice_row(const char* name, const char* caption, double y);
  void tune(int n, int step);
  void play_row(int n, int row);
  void show_tuning_label(int n);
  void show_all_tuning_labels();
  void show_limits(int n);
  std::array<int, 6> stored_tuning() const;
  void step_named_tuning(int step);
  void show_tuning_name();
  void move_capo(int to);
  void show_capo();
  // Toggled on: the group's other buttons released and unmarked, this one marked. Off: nothing.
  bool choose_in_group(ui::ToggleButton* chosen, bool on);
  void choose_hand(bool on, const char* hand);
  void choose_skin(bool on, int skin);
  void choose_type(bool on, int type);
  void store_switch(bool on, const char* key, ui::ToggleButton* toggle);
  static void mark(ui::ToggleButton* toggle);

  std::array<Senar*, 6> players_{};
  std::array<scene::Timer*, 6> timers_{};
  std::array<ui::Label*, 6> tuning_labels_{};
  std::array<ui::Label*, 6> offset_labels_{};
  ui::Label* tuning_name_ = nullptr;
  ui::Label* capo_label_ = nullptr;
  ui::ToggleButton* l_hand_ = nullptr;
  ui::ToggleButton* r_hand_ = nullptr;
  std::array<ui::ToggleButton*, 3> skins_{};  // by stored value
  std::array<ui::ToggleButton*, 3> types_{};  // by guitar type constant
  ui::ToggleButton* openstring_ = nullptr;
  ui::ToggleButton* note_name_ = nullptr;
  bool leaving_ = false;
};

void register_setting_screen(scene::SceneTree& tree);

}  // namespace tavrin::app
