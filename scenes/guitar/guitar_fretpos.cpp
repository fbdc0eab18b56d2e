/*
 * Scrolls the neck while a button or the S key is held, and glides it to four stored places or
 * back to the layout's start. A press switches the app into neck setup mode and shows a row of
 * buttons over the bar; the last release stores the scroll position and returns to playing. A
 * quick click on a computer latches the scroll on instead, until a further press, a finished glide
 * or an outside call ends it. The setting button turns the same letters into editors of their
 * places, and while that flag is set, releases leave the mode and the row alone.
 */
#include "scenes/guitar/guitar_fretpos.h"

#include <cmath>

#include "platform/os/system_services.h"
#include "platform/render/frame.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "scenes/global/document_notices.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/guitar/grip.h"
#include "scenes/guitar/guitar_geometry.h"
#include "scenes/guitar/guitar_neck_setup.h"
#include "scenes/guitar/guitar_widgets.h"
#include "scenes/guitar/neck_setup_widgets.h"
#include "scenes/widgets/icons.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

constexpr double SIDE = ROUND_SIDE;
// The editor's buttons and their margin in the row.
constexpr double EDITOR_BUTTON = 150, EDITOR_MARGIN = 14;
// The glide of the view to a stored or the layout's scroll position.
constexpr double GLIDE = 0.15;
// A press of the scroll button let go within this, the neck not moved, is a click.
constexpr double CLICK_SECONDS = 0.35;
// Paths from the screen node. They must match the names given in build and build_editor, "edtor"
// included, since the lookups are used without a check.
constexpr const char* GROUP = "neck_setup/buttons/fretpos_shortcut";
constexpr const char* EDITOR = "neck_setup/buttons/edtor";

// The letter key (A .. D) as its button's number, else -1.
int letter_of(input::Key key) {
  switch (key) {
    case input::Key::LetterA:
      return 0;
    case input::Key::LetterB:
      return 1;
    case input::Key::LetterC:
      return 2;
    case input::Key::LetterD:
      return 3;
    default:
      return -1;
  }
}

ui::Button* group_button(ui::Control* parent, std::string name, std::string text) {
  auto* b = parent->add<ui::Button>(std::move(name), std::move(text), Rect{0, 0, SIDE, SIDE});
  b->font_size = th::FONT_SIZE;
  return b;
}

}  // namespace

// The screen must already hold "neck_setup/buttons" by now, because build adds its controls there
// at once.
FretPositions::FretPositions(FretPositionsHost host) : host_(std::move(host)) {
  build();
}

// Turns a button's key into its letter: "button_2" gives 'A' + 2, so "C". The length is tested
// before the eighth character is read, and other keys, such as "button_7", give "?".
std::string FretPositions::fretpos_letter(std::string_view key) {
  if (key.size() == 8 && key.substr(0, 7) == "button_" && key[7] >= '0' && key[7] <= '3')
    return std::string(1, char('A' + (key[7] - '0')));
  return "?";
}

ui::Control* FretPositions::node(const std::string& path) const {
  return host_.screen->find<ui::Control>(path);
}

// Builds the controls at the origin; place_buttons gives them their places once the hand side and
// the bar's height are known.
void FretPositions::build() {
  auto* buttons = node("neck_setup/buttons");
  auto* scroll = buttons->add<ScrollButton>("btn_change_camera_posy", Rect{0, 0, SIDE, SIDE});
  scroll->on_pressed = [this](const input::TouchEvent&) { _on_btn_change_camera_posy_pressed(); };
  scroll->on_released = [this] { _on_btn_change_camera_posy_released(true); };
  scroll_button_ = scroll;

  auto* group = buttons->add<ui::Control>("fretpos_shortcut", render::FRAME);
  group->hide();
  group->add<ui::Panel>("bg", Rect{0, 0, render::FRAME_WIDTH, FRETPOS_ROW_HEIGHT})->radius = 0;
  auto* setting = group_button(group, "button_fretpos_setting", "");
  setting->add<DrawnIcon>("icon", Rect{16, 16, 64, 64}, draw_gear_icon, th::TEXT);
  setting->add<DrawnIcon>("icon2", Rect{16, 16, 64, 64}, draw_done_icon, th::ACCENT)->hide();
  setting->on_pressed = [this] { _on_button_fretpos_setting_pressed(); };
  auto* reset = group_button(group, "button_fretpos_reset", "");
  reset->draw_icon = draw_back_to_nut_icon;
  reset->on_pressed = [this] { _on_button_fretpos_reset_pressed(); };
  for (int k = 0; k < 4; ++k) {
    // This name is both the node's name and the key under which the place is stored in the
    // settings, so changing it would lose the places already saved.
    const std::string key = "button_" + std::to_string(k);
    auto* b = group_button(group, key, fretpos_letter(key));
    b->add<EditMark>("edit", Rect{SIDE - 34, -6, 40, 40})->hide();
    b->on_pressed = [this, k] { fretpos_button_pressed(k); };
  }
  build_editor(buttons);

  fretpos_setup_guide_ = host_.layer->add<DragHint>("fretpos_setup_guide", Rect{80, 24, 560, 150});
  tween_fretpos_ = host_.screen->add<scene::Tween>("tween_fretpos");
  tween_fretpos_->on_tween_all_completed = [this] { _on_tween_fretpos_tween_all_completed(); };
}

// The editor of a stored position, in the group's row: scroll anywhere, then OK stores it.
void FretPositions::build_editor(ui::Control* buttons) {
  auto* editor =
      buttons->add<ui::Panel>("edtor", Rect{0, 0, render::FRAME_WIDTH, FRETPOS_ROW_HEIGHT});
  editor->radius = 0;
  editor->hide();
  const double y = (FRETPOS_ROW_HEIGHT - SIDE) / 2;
  // Laid out from the right edge inwards: with a frame W wide, OK starts at W - 164 and Cancel at
  // W - 328. The hint runs from 14 to W - 342, one margin short of Cancel.
  const double ok_x = render::FRAME_WIDTH - EDITOR_MARGIN - EDITOR_BUTTON;
  const double cancel_x = ok_x - EDITOR_MARGIN - EDITOR_BUTTON;
  auto* text = editor->add<ui::Label>("hint", "",
                                      Rect{EDITOR_MARGIN, y, cancel_x - 2 * EDITOR_MARGIN, SIDE});
  text->autowrap = true;
  text->font_size = 24;
  text->color = th::TEXT;
  auto* cancel =
      editor->add<ui::Button>("btn_cancel", "Cancel", Rect{cancel_x, y, EDITOR_BUTTON, SIDE});
  cancel->font_size = th::SMALL_FONT_SIZE;
  cancel->on_pressed = [this] { _on_fretpos_cancel_pressed(); };
  auto* ok = editor->add<ui::Button>("btn_ok", "OK", Rect{ok_x, y, EDITOR_BUTTON, SIDE});
  ok->font_size = th::SMALL_FONT_SIZE;
  ok->color = th::ACCENT_DARK;
  ok->on_pressed = [this] { _on_fretpos_ok_pressed(); };
}

// The scroll button at the first string's edge of the bar's round row; the group (and its
// editor) in a row on top of the bar, the setting and the reset first, then A to D.
void FretPositions::place_buttons(bool right, double bar_top) {
  node("neck_setup/buttons/btn_change_camera_posy")->position = {scroll_button_x(right),
                                                                 round_row_y(bar_top)};
  // The group keeps the whole frame as its area, so its background and buttons are moved one by
  // one; the editor is a panel of its own height and takes its children along.
  const double row_top = bar_top - FRETPOS_ROW_HEIGHT;
  node(std::string(GROUP) + "/bg")->position = {0, row_top};
  node(EDITOR)->position = {0, row_top};
  constexpr int COUNT = 6;
  // Six buttons leave seven equal gaps, one at either end. Button i starts at gap + i * (SIDE +
  // gap), so the last one ends exactly one gap before the right edge.
  const double gap = (render::FRAME_WIDTH - COUNT * SIDE) / (COUNT + 1);
  int i = 0;
  for (const char* name : {"button_fretpos_setting", "button_fretpos_reset", "button_0", "button_1",
                           "button_2", "button_3"}) {
    node(std::string(GROUP) + "/" + name)->position = {gap + i * (SIDE + gap),
                                                       row_top + (FRETPOS_ROW_HEIGHT - SIDE) / 2};
    ++i;
  }
}

// A finished glide hides the row even if the scroll is still held, so visibility alone is not
// enough: the holder count and the latch keep the letters working then.
bool FretPositions::letters_active() const {
  return node(GROUP)->is_visible_in_tree() || holders_ > 0 || latched_;
}

// The group and the editor share one row, so its height counts once. The screen adds it to the
// bar's height when it works out which cells can be reached.
double FretPositions::covered_height() const {
  return node(GROUP)->visible() || node(EDITOR)->visible() ? FRETPOS_ROW_HEIGHT : 0.0;
}

// Returns early when nothing changes, so the cells are refreshed just for a real change in the
// covered height.
void FretPositions::show_row(const char* path, bool show) {
  ui::Control* row = node(path);
  if (row->visible() == show) return;
  row->set_visible(show);
  // The cells under the row are out of reach while it shows.
  host_.refresh_available_grip();
}

void FretPositions::show_fret_numbers(bool show) {
  scene::SceneTree* tree = host_.screen->tree();
  if (!tree) return;
  // The label is scaled by the zoom, and its height is divided by the stretch of the cell's
  // parent, which would otherwise distort it. With zoom 0.5 and stretch 2 the scale is {0.5,
  // 0.25}, and the parent brings the height back to 0.5.
  const double z = host_.camera->zoom.y;
  for (scene::Node* n : tree->get_nodes_in_group("num_fret_label")) {
    auto* label = dynamic_cast<ui::Label*>(n);
    auto* cell = label ? dynamic_cast<ui::Control*>(label->parent()) : nullptr;
    if (!cell) continue;
    label->set_visible(show);
    if (!show) continue;
    // Beside the lowest string on the board's side, upright and of one size on screen whatever
    // the spacing and the zoom.
    const double stretch = cell->parent() ? dynamic_cast<ui::Control*>(cell->parent())->scale.y : 1;
    // A cell whose middle lies left of 360 gets its number starting 8 to the right of that middle;
    // otherwise the number ends 8 to the left of it.
    const bool on_left_edge = cell->position.x + Grip::CELL_WIDTH / 2 < 360;
    label->scale = {z, z / stretch};
    const double w = label->size.x * z;
    const double cx =
        on_left_edge ? Grip::CELL_WIDTH / 2 + 8 + w / 2 : Grip::CELL_WIDTH / 2 - 8 - w / 2;
    label->position = {cx - w / 2, Grip::TOUCH_BUTTON_HEIGHT / 2 - label->size.y * z / stretch / 2};
  }
}

void FretPositions::_on_btn_change_camera_posy_pressed() {
  if (holders_++ > 0) return;  // held by the finger and the key at once: one hold
  Global& g = global();
  // The release compares against these two to tell a click from a drag. A second holder has
  // returned above, so they stay as the first one set them.
  press_value_ = host_.neck_setup->scroll()->value();
  press_time_ = host_.screen->tree() ? host_.screen->tree()->time() : 0.0;
  show_fret_numbers(true);
  host_.close_panels();
  // While a place is being edited the row may belong to the editor, so the group is not brought
  // back over it. The icons and the reset button are set again here because Cancel ends editing
  // without restoring them.
  if (!is_fretpos_button_setting_) {
    show_row(GROUP, true);
    node(std::string(GROUP) + "/button_fretpos_reset")->show();
    node(std::string(GROUP) + "/button_fretpos_setting/icon")->show();
    node(std::string(GROUP) + "/button_fretpos_setting/icon2")->hide();
  }
  g.app_mode = Global::NECK_SETUP_MODE;
  host_.neck_setup->set_setting_mode(NeckSetup::SET_CAMERA_POS_Y);
}

// Ends the hold with its last holder: with finger and S both down, the first release brings the
// count from 2 to 1 and returns. A release without a press finds 0 and is ignored, so the count
// can't go negative.
void FretPositions::_on_btn_change_camera_posy_released(bool may_latch) {
  if (holders_ == 0 || --holders_ > 0) return;
  // A press while the scroll was kept on lets it go.
  if (end_latch()) return;
  const double held_for = (host_.screen->tree() ? host_.screen->tree()->time() : 0.0) - press_time_;
  // A press of 0.2 s with the scroll moved by 0.3 latches; the same press with a move of 3 is a
  // drag and ends normally. On a touch screen, or while editing, a press does not latch.
  const bool click = may_latch && !os::has_touch_screen() && !is_fretpos_button_setting_ &&
                     held_for < CLICK_SECONDS &&
                     std::abs(host_.neck_setup->scroll()->value() - press_value_) < 0.5;
  // Returning before release_hold is what keeps the scroll on: the mode, the row and the fret
  // numbers stay as the press set them.
  if (click) {
    set_latched(true);
    return;
  }
  release_hold();
}

// While editing, the neck must go on scrolling after the finger lifts, so the mode stays and
// reset_fretpos_button_gui leaves the row up. The position is stored and the fret numbers go in
// either case.
void FretPositions::release_hold() {
  Global& g = global();
  if (!is_fretpos_button_setting_) {
    g.app_mode = Global::SOLO_MODE;
    host_.neck_setup->set_setting_mode(NeckSetup::SET_NETRAL);
  }
  show_fret_numbers(false);
  host_.refresh_available_grip();
  g.edit_appdata([this](Value& doc) {
    // The x as the file has it now; the scroll position is the one changed.
    const Vec2 stored = stored_neck_position(doc, {host_.neck_setup->start_position_x(), 640});
    doc["settings"]["neck_setup"]["neck_position"] =
        Vec2(stored.x, host_.neck_setup->scroll()->value());
  });
  reset_fretpos_button_gui();
}

void FretPositions::set_latched(bool on) {
  latched_ = on;
  light_scroll_button();
}

// The latch and the S key light the button independently, so it goes dark when neither is left.
void FretPositions::light_scroll_button() {
  const bool lit = latched_ || key_held_;
  if (scroll_button_->held_on == lit) return;
  scroll_button_->held_on = lit;
  scroll_button_->queue_redraw();
}

// Tells the caller whether there was a latch to end; the screen's back request stops there if so,
// instead of going on to the exit dialog.
bool FretPositions::end_latch() {
  if (!latched_) return false;
  set_latched(false);
  release_hold();
  return true;
}

// Returns true when the key is used up here; on false the screen hands it to the play controls.
// Repeats are swallowed without acting, so a letter held down starts one glide.
bool FretPositions::key(const input::KeyEvent& k) {
  if (k.repeat) return k.key == input::Key::LetterS || (letters_active() && letter_of(k.key) >= 0);
  if (k.key == input::Key::LetterS) {
    // A second press or a stray release would unbalance the holder count, so it is taken but does
    // nothing.
    if (k.pressed == key_held_) return true;
    key_held_ = k.pressed;
    light_scroll_button();
    if (k.pressed)
      _on_btn_change_camera_posy_pressed();
    else
      _on_btn_change_camera_posy_released();
    return true;
  }
  const int letter = letter_of(k.key);
  if (letter < 0 || !letters_active()) return false;
  if (k.pressed) fretpos_button_pressed(letter);
  return true;
}

void FretPositions::reset_fretpos_button_gui() {
  if (is_fretpos_button_setting_) return;
  show_row(GROUP, false);
  show_edit_marks(false);
}

void FretPositions::show_edit_marks(bool show) {
  for (int k = 0; k < 4; ++k)
    node(std::string(GROUP) + "/button_" + std::to_string(k) + "/edit")->set_visible(show);
}

// Outside editing, a letter glides the neck to its place; in editing, it opens the editor for that
// place. The row is swapped directly rather than through show_row, since the covered height stays
// the same and the cells need no refresh.
void FretPositions::fretpos_button_pressed(int k) {
  const std::string key = "button_" + std::to_string(k);
  if (is_fretpos_button_setting_) {
    auto* editor = node(EDITOR);
    editor->find<ui::Label>("hint")->set_text("Scroll the neck to the place for [ " +
                                              fretpos_letter(key) + " ], then OK");
    editor->show();
    node(GROUP)->hide();  // the editor takes the group's row
    current_fretpos_key_ = key;
    fretpos_setup_guide_->play(DragHint::LEFT_RIGHT);
    return;
  }
  glide_camera_posy(
      stored_fret_position(global().appdata, key, host_.neck_setup->start_position_y()));
}

void FretPositions::_on_button_fretpos_reset_pressed() {
  glide_camera_posy(host_.neck_setup->start_position_y());
}

void FretPositions::glide_camera_posy(double to) {
  ui::Slider* scroll = host_.neck_setup->scroll();
  // An earlier glide is dropped first, so that two don't pull at the slider; the new one starts
  // from wherever the neck stands. The tween holds a plain pointer, so the slider must outlive a
  // running glide.
  tween_fretpos_->stop_all();
  tween_fretpos_->interpolate([scroll](double v) { scroll->set_value(v); }, scroll->value(), to,
                              GLIDE);
  tween_fretpos_->start();
}

// With a latch, ending it also stores the place reached. Under a held button or key nothing is
// stored here; that waits for the release.
void FretPositions::_on_tween_fretpos_tween_all_completed() {
  // A letter clicked while the scroll was kept on ends it once the neck is there.
  end_latch();
  global().get_current_fret_distance();
  reset_fretpos_button_gui();
  host_.refresh_available_grip();
}

void FretPositions::_on_button_fretpos_setting_pressed() {
  const std::string group(GROUP);
  // The flag flips before release_hold runs below, which then stores the position but keeps the
  // neck setup mode and the row. In the other order, starting to edit from a latched scroll would
  // close the row.
  is_fretpos_button_setting_ = !is_fretpos_button_setting_;
  const bool on = is_fretpos_button_setting_;
  node(group + "/button_fretpos_setting/icon")->set_visible(!on);
  node(group + "/button_fretpos_setting/icon2")->set_visible(on);
  show_edit_marks(on);
  node(group + "/button_fretpos_reset")->set_visible(!on);
  // Editing keeps the scroll on by itself.
  if (on) {
    if (latched_) {
      set_latched(false);
      release_hold();
    }
    return;
  }
  // The flag is off by now, so this really hides the row and the edit marks.
  reset_fretpos_button_gui();
  global().app_mode = Global::SOLO_MODE;
  host_.neck_setup->set_setting_mode(NeckSetup::SET_NETRAL);
}

// Stores the scroll value under the letter chosen last. Editing stays on, with the group and its
// marks back in the row, so another letter can follow; this holds for a failed save too, which is
// reported with its error.
void FretPositions::_on_fretpos_ok_pressed() {
  Global& g = global();
  const bool saved = g.edit_appdata([this](Value& doc) {
    doc["settings"]["neck_setup"]["button_fret_pos"][current_fretpos_key_] =
        host_.neck_setup->scroll()->value();
  });
  fretpos_setup_guide_->stop();
  node(EDITOR)->hide();
  node(GROUP)->show();  // back in the editor's row
  const std::string letter = fretpos_letter(current_fretpos_key_);
  show_write_outcome(saved, "Saved to [ " + letter + " ] button..", "the [ " + letter + " ] button",
                     g.last_save_error());
}

// Leaves editing altogether and stores no place for the letter; the neck stays where it was
// scrolled. The group was hidden when the editor opened, so hiding the editor frees the whole row,
// and show_row refreshes the cells beneath it.
void FretPositions::_on_fretpos_cancel_pressed() {
  fretpos_setup_guide_->stop();
  show_row(EDITOR, false);
  show_edit_marks(false);
  is_fretpos_button_setting_ = false;
  global().app_mode = Global::SOLO_MODE;
  host_.neck_setup->set_setting_mode(NeckSetup::SET_NETRAL);
}

}  // namespace tavrin::app
