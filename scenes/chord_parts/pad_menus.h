#pragma once

// The chord pad's button bar and its menus: the edit-menu toggle and the add, delete and arrange
// toggles it swaps in for the record, sound and settings buttons, the add menu (chord library or
// my chords) and the sound menu (steel or nylon strings). The edit menu's three toggles exclude
// each other and the sound menu; a toggle released from here runs its off action as a player's
// release would.

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/ui/control.h"
#include "scenes/chord_parts/chord_screens.h"

namespace tavrin::ui {
class ToggleButton;
}

namespace tavrin::app {

class ChordBoard;

// What the bar and its menus need of the screen they sit on.
struct PadMenusHost {
  ui::Control* screen = nullptr;  // gets `bar_bg`, `buttons` and the two menus
  ChordBoard* board = nullptr;    // the blocks the edit menu works on
  std::function<void(const char* path)> open_screen;
};

class PadMenus {
 public:
  static constexpr const char* CHORD_BUILDER_PATH = CHORD_BROWSER_SCREEN;
  static constexpr const char* USER_CHORD_LIST_PATH = USER_CHORD_LIST_SCREEN;
  static constexpr const char* SETTING_PATH = SETTING_SCREEN;
  static constexpr size_t MAX_CHORDS = 8;
  static constexpr const char* NOTICE_BOARD_FULL =
      "Chord board is full, please remove some chords to add new.";
  static constexpr const char* NOTICE_SOUND_CHANGED = "String sound changed.";

  explicit PadMenus(PadMenusHost host);
  PadMenus(const PadMenus&) = delete;
  PadMenus& operator=(const PadMenus&) = delete;

  // ---- handlers ----
  void _on_btn_menu_edit_toggled(bool on);
  void _on_btn_add_chord_toggled(bool on);
  void _on_btn_edit_chord_toggled(bool on);
  void _on_btn_arrange_chord_toggled(bool on);
  void _on_btn_change_sound_toggled(bool on);
  void _on_add_standar_chord_pressed() { host_.open_screen(CHORD_BUILDER_PATH); }
  void _on_add_user_chord_pressed() { host_.open_screen(USER_CHORD_LIST_PATH); }
  void _on_btn_steel_sound_pressed() { choose_string_sound(true); }
  void _on_btn_nylon_sound_pressed() { choose_string_sound(false); }
  void _on_btn_setting_pressed() { host_.open_screen(SETTING_PATH); }

  void hide_sound_menu();
  // The recorder turns the bar's buttons off from the record press until its popup closes.
  void set_bar_enabled(bool enabled);
  ui::Control* bar() const { return buttons_; }  // `buttons`, which also gets the record button

 private:
  void build_bar();
  void build_menus();
  ui::ToggleButton* toggle(const char* name) const;
  void common_reset();
  // Arrange mode ends: the strings sound again and every block drops its swap button.
  void arrange_mode_off();
  void choose_string_sound(bool clean);
  void mark_string_sound(bool clean);

  PadMenusHost host_;
  ui::Control* buttons_ = nullptr;
  ui::Control* main_menu_ = nullptr;
  ui::Control* sound_menu_ = nullptr;
};

}  // namespace tavrin::app
