/*
 * Builds the chord pad's bottom bar and the two menus above it, and switches the pad between
 * playing, adding, deleting and arranging. Switching one mode on releases the toggles of the
 * others, and a release runs that toggle's off branch. The off branches of add, delete, arrange
 * and sound release no toggle themselves, so the chain stops there. The state lies in the board's
 * delete and arrange modes and in global().app_mode, which the handlers have to keep in step.
 */
#include "scenes/chord_parts/pad_menus.h"

#include "platform/render/frame.h"
#include "platform/ui/button.h"
#include "platform/ui/theme.h"
#include "platform/ui/toggle_button.h"
#include "scenes/chord_parts/chord_board.h"
#include "scenes/chord_parts/pad_geometry.h"
#include "scenes/dialogs/popup.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar_widgets.h"
#include "scenes/widgets/icons.h"

namespace tavrin::app {

namespace th = ui::theme;
using namespace pad_geometry;
using render::Color;
using render::Rect;

namespace {

constexpr double MENU_WIDTH = 420;
constexpr double ENTRY_HEIGHT = 96;

ui::ToggleButton* bar_toggle(ui::Control* bar, const char* name, int at,
                             void (*icon)(render::Canvas&, const Rect&, Color)) {
  auto* t = bar->add<ui::ToggleButton>(name, "", slot(at));
  t->draw_icon = icon;
  return t;
}

ui::Panel* menu(ui::Control* parent, const char* name, double x,
                std::initializer_list<std::pair<const char*, const char*>> entries,
                std::vector<ui::Button*>* made) {
  // Two entries give 16 + 2 * 108 + 4 = 236. The last button ends at 220, so the 12 of its gap and
  // the extra 4 leave 16 below it, the same as above the first. The panel's bottom edge stays 12
  // above the bar however many entries it has.
  const double h = 16 + double(entries.size()) * (ENTRY_HEIGHT + 12) + 4;
  auto* panel = parent->add<ui::Panel>(name, Rect{x, BAR_TOP - 12 - h, MENU_WIDTH, h});
  panel->filter = scene::TouchFilter::Stop;
  add_fade(panel);
  panel->hide();
  double y = 16;
  for (const auto& [entry, text] : entries) {
    auto* b = panel->add<ui::Button>(entry, text, Rect{16, y, MENU_WIDTH - 32, ENTRY_HEIGHT});
    b->font_size = th::FONT_SIZE;
    // Appended in the order of entries; build_menus relies on that order when it picks buttons by
    // index.
    made->push_back(b);
    y += ENTRY_HEIGHT + 12;
  }
  return panel;
}

}  // namespace

PadMenus::PadMenus(PadMenusHost host) : host_(std::move(host)) {
  build_bar();
  build_menus();
}

void PadMenus::build_bar() {
  ui::Control* screen = host_.screen;
  auto* bar_bg =
      screen->add<ui::Panel>("bar_bg", Rect{0, BAR_TOP, render::FRAME_WIDTH, BUTTON_ROW_HEIGHT});
  bar_bg->radius = 0;
  buttons_ = screen->add<ui::Control>("buttons", render::FRAME);
  auto* edit = bar_toggle(buttons_, "btn_menu_edit", 0, draw_pencil_icon);
  edit->on_toggled = [this](bool on) { _on_btn_menu_edit_toggled(on); };
  auto* sound = bar_toggle(buttons_, "btn_change_sound", 2, draw_sound_icon);
  sound->on_toggled = [this](bool on) { _on_btn_change_sound_toggled(on); };
  auto* setting = buttons_->add<ui::Button>("btn_setting", "", slot(3));
  setting->draw_icon = draw_gear_icon;
  setting->on_pressed = [this] { _on_btn_setting_pressed(); };
  // The edit toggles take slots 1 to 3, and the sound and settings buttons already use 2 and 3.
  // They therefore start hidden, and _on_btn_menu_edit_toggled shows one set while it hides the
  // other.
  auto* add_chord = bar_toggle(buttons_, "btn_add_chord", 1, draw_plus_icon);
  add_chord->on_toggled = [this](bool on) { _on_btn_add_chord_toggled(on); };
  auto* delete_chord = bar_toggle(buttons_, "btn_edit_chord", 2, draw_trash_icon);
  delete_chord->on_toggled = [this](bool on) { _on_btn_edit_chord_toggled(on); };
  auto* arrange = bar_toggle(buttons_, "btn_arrange_chord", 3, draw_swap_icon);
  arrange->on_toggled = [this](bool on) { _on_btn_arrange_chord_toggled(on); };
  for (ui::Control* c :
       {static_cast<ui::Control*>(add_chord), static_cast<ui::Control*>(delete_chord),
        static_cast<ui::Control*>(arrange)})
    c->hide();
}

void PadMenus::build_menus() {
  std::vector<ui::Button*> made;
  main_menu_ =
      menu(host_.screen, "main_menu", SLOT_GAP,
           {{"add_standar_chord", "Chord library"}, {"add_user_chord", "My chords"}}, &made);
  made[0]->on_pressed = [this] { _on_add_standar_chord_pressed(); };
  made[1]->on_pressed = [this] { _on_add_user_chord_pressed(); };
  // menu() appends, so without this made[0] would still be the chord library's button and would
  // get the steel handler.
  made.clear();
  sound_menu_ =
      menu(host_.screen, "main_menu_change_sound", render::FRAME_WIDTH - SLOT_GAP - MENU_WIDTH,
           {{"btn_steel_sound", "Steel strings"}, {"btn_nylon_sound", "Nylon strings"}}, &made);
  made[0]->on_pressed = [this] { _on_btn_steel_sound_pressed(); };
  made[1]->on_pressed = [this] { _on_btn_nylon_sound_pressed(); };
  // Needs sound_menu_ to be set, as it looks the two buttons up in there.
  mark_string_sound(ChordBoard::strings_clean());
}

// True marks steel and false nylon. Both buttons are coloured on each call, so the earlier choice
// loses its mark.
void PadMenus::mark_string_sound(bool clean) {
  // The strings the pad plays stand out in the sound menu.
  for (const auto& [name, chosen] :
       {std::pair{"btn_steel_sound", clean}, {"btn_nylon_sound", !clean}})
    if (auto* b = sound_menu_->find<ui::Button>(name))
      b->color = chosen ? th::ACCENT_DARK : th::RAISED;
}

// Looks among the bar's buttons only; the menu entries live in their own panels. The result is
// used unchecked, so the name must be one that build_bar gave to a toggle.
ui::ToggleButton* PadMenus::toggle(const char* name) const {
  return buttons_->find<ui::ToggleButton>(name);
}

void PadMenus::hide_sound_menu() {
  sound_menu_->hide();
  toggle("btn_change_sound")->set_pressed(false);
}

// Does not drop the board's selection; the off branch of the arrange toggle does that after
// calling this.
void PadMenus::arrange_mode_off() {
  host_.board->arrange_mode = false;
  global().app_mode = Global::SOLO_MODE;
  host_.board->every_block_arrange_off();
}

void PadMenus::common_reset() {
  hide_sound_menu();
  host_.board->set_delete_mode(false);
  arrange_mode_off();
}

void PadMenus::_on_btn_menu_edit_toggled(bool on) {
  for (const char* name : {"btn_record", "btn_change_sound", "btn_setting"})
    buttons_->find<ui::Control>(name)->set_visible(!on);
  for (const char* name : {"btn_add_chord", "btn_edit_chord", "btn_arrange_chord"})
    toggle(name)->set_visible(on);
  // Closing also releases the three edit toggles before they are out of reach, so none is still
  // pressed when the menu is next opened.
  if (!on) {
    main_menu_->hide();
    for (const char* name : {"btn_add_chord", "btn_edit_chord", "btn_arrange_chord"})
      toggle(name)->set_pressed(false);
  }
  common_reset();
}

void PadMenus::_on_btn_add_chord_toggled(bool on) {
  if (!on) {
    main_menu_->hide();
    return;
  }
  const Value& pad = stored_pad_chords(global().chordsdata);
  // A full pad ends the call before the other toggles are touched. Releasing the add toggle runs
  // the off branch above, which also hides the main menu.
  if (pad.size() >= MAX_CHORDS) {
    popup().show_popup(NOTICE_BOARD_FULL);
    toggle("btn_add_chord")->set_pressed(false);
    return;
  }
  hide_sound_menu();
  main_menu_->show();
  host_.board->set_delete_mode(false);
  // Releasing these two does not hide the main menu just shown; only the add toggle's own off
  // branch would.
  toggle("btn_edit_chord")->set_pressed(false);
  toggle("btn_arrange_chord")->set_pressed(false);
  arrange_mode_off();
}

void PadMenus::_on_btn_edit_chord_toggled(bool on) {
  if (!on) {
    host_.board->set_delete_mode(false);
    return;
  }
  // May come before the releases, because the off branches of add, arrange and sound do not call
  // set_delete_mode.
  host_.board->set_delete_mode(true);
  main_menu_->hide();
  toggle("btn_add_chord")->set_pressed(false);
  toggle("btn_arrange_chord")->set_pressed(false);
  hide_sound_menu();
  arrange_mode_off();
}

void PadMenus::_on_btn_arrange_chord_toggled(bool on) {
  ChordBoard& board = *host_.board;
  if (!on) {
    arrange_mode_off();
    board.drop_selection();
    return;
  }
  board.arrange_mode = true;
  // Nothing called from here on may go through arrange_mode_off, which would put SOLO_MODE back.
  // That is why the other modes are ended one by one and not with common_reset.
  global().app_mode = Global::FREEZE_MODE;
  toggle("btn_add_chord")->set_pressed(false);
  toggle("btn_edit_chord")->set_pressed(false);
  hide_sound_menu();
  main_menu_->hide();
  board.every_block_arrange_on();
  board.drop_selection();
}

void PadMenus::_on_btn_change_sound_toggled(bool on) {
  if (!on) {
    sound_menu_->hide();
    return;
  }
  main_menu_->hide();
  for (const char* name : {"btn_record", "btn_change_sound"})
    buttons_->find<ui::Control>(name)->show();
  for (const char* name : {"btn_add_chord", "btn_edit_chord", "btn_arrange_chord"})
    toggle(name)->hide();
  host_.board->set_delete_mode(false);
  sound_menu_->show();
}

// The board changes first, then the menu's mark follows, and hiding the menu also releases its bar
// toggle, so the next press opens it again.
void PadMenus::choose_string_sound(bool clean) {
  host_.board->change_string_sound(clean);
  mark_string_sound(clean);
  hide_sound_menu();
  popup().show_popup(NOTICE_SOUND_CHANGED);
}

void PadMenus::set_bar_enabled(bool enabled) {
  // Reaches the hidden edit toggles too, so they are already in the right state when the edit menu
  // shows them.
  for (const auto& c : buttons_->children())
    if (auto* b = dynamic_cast<ui::Button*>(c.get())) b->set_disabled(!enabled);
}

}  // namespace tavrin::app
