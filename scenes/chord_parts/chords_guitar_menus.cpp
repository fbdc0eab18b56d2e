// The chord pad's edit menu (add, delete, arrange) and sound menu. The edit menu's three toggles
// exclude each other and the sound menu; a toggle released from here runs its off action as a
// player's release would.

#include "platform/ui/toggle_button.h"
#include "scenes/chord_parts/chord_board.h"
#include "scenes/chord_parts/chords_guitar.h"
#include "scenes/dialogs/popup.h"
#include "scenes/global/global.h"

namespace tavrin::app {

// The callers use the result unchecked, so a name passed here must belong to a toggle already
// placed under buttons_.
ui::ToggleButton* ChordsGuitar::toggle(const char* name) const {
  return buttons_->find<ui::ToggleButton>(name);
}

// Releasing the toggle runs _on_btn_change_sound_toggled(false), which hides the menu a second
// time but releases nothing, so the two cannot call each other in a loop.
void ChordsGuitar::hide_sound_menu() {
  sound_menu_->hide();
  toggle("btn_change_sound")->set_pressed(false);
}

// The board's flag, the global mode and the blocks' own state change together here; with one left
// out they would disagree on whether arranging is on.
void ChordsGuitar::arrange_mode_off() {
  board_->arrange_mode = false;
  global().app_mode = Global::SOLO_MODE;
  board_->every_block_arrange_off();
}

void ChordsGuitar::common_reset() {
  hide_sound_menu();
  board_->set_delete_mode(false);
  arrange_mode_off();
}

void ChordsGuitar::_on_btn_menu_edit_toggled(bool on) {
  for (const char* name : {"btn_record", "btn_change_sound", "btn_setting"})
    buttons_->find<ui::Control>(name)->set_visible(!on);
  for (const char* name : {"btn_add_chord", "btn_edit_chord", "btn_arrange_chord"})
    toggle(name)->set_visible(on);
  if (!on) {
    main_menu_->hide();
    for (const char* name : {"btn_add_chord", "btn_edit_chord", "btn_arrange_chord"})
      toggle(name)->set_pressed(false);
  }
  // Runs on opening as well as on closing, so the edit menu starts and ends with no sound menu, no
  // delete mode and SOLO_MODE.
  common_reset();
}

void ChordsGuitar::_on_btn_add_chord_toggled(bool on) {
  if (!on) {
    main_menu_->hide();
    return;
  }
  const Value& pad = global().chordsdata["current_active_chords"];
  // Tested before anything else changes, so on a full pad a running delete or arrange mode goes on
  // and just the add toggle springs back.
  if (pad.size() >= MAX_CHORDS) {
    popup().show_popup(NOTICE_BOARD_FULL);
    toggle("btn_add_chord")->set_pressed(false);
    return;
  }
  hide_sound_menu();
  main_menu_->show();
  board_->set_delete_mode(false);
  toggle("btn_edit_chord")->set_pressed(false);
  toggle("btn_arrange_chord")->set_pressed(false);
  arrange_mode_off();
}

void ChordsGuitar::_on_btn_edit_chord_toggled(bool on) {
  if (!on) {
    board_->set_delete_mode(false);
    return;
  }
  board_->set_delete_mode(true);
  main_menu_->hide();
  toggle("btn_add_chord")->set_pressed(false);
  toggle("btn_arrange_chord")->set_pressed(false);
  hide_sound_menu();
  arrange_mode_off();
}

void ChordsGuitar::_on_btn_arrange_chord_toggled(bool on) {
  if (!on) {
    arrange_mode_off();
    board_->drop_selection();
    return;
  }
  // Set ahead of the releases below, which is fine because the off actions of add, delete and
  // sound do not call arrange_mode_off.
  board_->arrange_mode = true;
  global().app_mode = Global::FREEZE_MODE;
  toggle("btn_add_chord")->set_pressed(false);
  toggle("btn_edit_chord")->set_pressed(false);
  hide_sound_menu();
  main_menu_->hide();
  board_->every_block_arrange_on();
  board_->drop_selection();
}

void ChordsGuitar::_on_btn_change_sound_toggled(bool on) {
  if (!on) {
    sound_menu_->hide();
    return;
  }
  main_menu_->hide();
  for (const char* name : {"btn_record", "btn_change_sound"})
    buttons_->find<ui::Control>(name)->show();
  for (const char* name : {"btn_add_chord", "btn_edit_chord", "btn_arrange_chord"})
    toggle(name)->hide();
  board_->set_delete_mode(false);
  sound_menu_->show();
}

// Goes through the direct children of the bar and skips those that are not buttons.
void ChordsGuitar::set_bar_enabled(bool enabled) {
  for (const auto& c : buttons_->children())
    if (auto* b = dynamic_cast<ui::Button*>(c.get())) b->set_disabled(!enabled);
}

}  // namespace tavrin::app
