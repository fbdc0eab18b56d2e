// The hold-to-scroll button and the four fret-position buttons A to D: jumping to a stored
// scroll position, editing the stored positions, and the fret numbers shown while scrolling.

#include <string>

#include "platform/ui/theme.h"
#include "scenes/global/document_notices.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar.h"
#include "scenes/guitar/guitar_geometry.h"

namespace tavrin::app {

namespace th = ui::theme;
using render::Rect;

namespace {

constexpr double SIDE = 96, MARGIN = 14, GAP = 10;
// The glide of the view to a stored or the layout's scroll position.
constexpr double GLIDE = 0.15;
constexpr const char* GROUP = "neck_setup/buttons/fretpos_shortcut";
constexpr const char* EDITOR = "neck_setup/buttons/edtor";

ui::Button* group_button(ui::Control* parent, std::string name, std::string text) {
  auto* b = parent->add<ui::Button>(std::move(name), std::move(text), Rect{0, 0, SIDE, SIDE});
  b->font_size = th::FONT_SIZE;
  b->color = render::Color::hex(0x1E2228, 235);
  return b;
}

// The pencil marks on A to D that say a press edits the position rather than jumps to it.
void show_edit_marks(const Guitar& screen, bool show) {
  for (int k = 0; k < 4; ++k)
    screen.find<ui::Control>(std::string(GROUP) + "/button_" + std::to_string(k) + "/edit")
        ->set_visible(show);
}

}  // namespace

std::string Guitar::fretpos_letter(std::string_view key) {
  if (key.size() == 8 && key.substr(0, 7) == "button_" && key[7] >= '0' && key[7] <= '3')
    return std::string(1, char('A' + (key[7] - '0')));
  return "?";
}

void Guitar::build_fretpos_controls() {
  auto* buttons = find<ui::Control>("neck_setup/buttons");
  auto* scroll = buttons->add<ScrollButton>("btn_change_camera_posy", Rect{0, 0, SIDE, SIDE});
  scroll->on_pressed = [this](const input::TouchEvent&) { _on_btn_change_camera_posy_pressed(); };
  scroll->on_released = [this] { _on_btn_change_camera_posy_released(); };

  auto* group = buttons->add<ui::Control>("fretpos_shortcut", Rect{0, 0, 720, 1280});
  group->hide();
  auto* setting = group_button(group, "button_fretpos_setting", "");
  setting->add<DrawnIcon>("icon", Rect{16, 16, 64, 64}, draw_gear_icon, th::TEXT);
  setting->add<DrawnIcon>("icon2", Rect{16, 16, 64, 64}, draw_done_icon, th::ACCENT)->hide();
  setting->on_pressed = [this] { _on_button_fretpos_setting_pressed(); };
  auto* reset = group_button(group, "button_fretpos_reset", "");
  reset->draw_icon = draw_back_to_nut_icon;
  reset->on_pressed = [this] { _on_button_fretpos_reset_pressed(); };
  for (int k = 0; k < 4; ++k) {
    const std::string key = "button_" + std::to_string(k);
    auto* b = group_button(group, key, fretpos_letter(key));
    b->add<EditMark>("edit", Rect{SIDE - 34, -6, 40, 40})->hide();
    b->on_pressed = [this, k] { fretpos_button_pressed(k); };
  }

  // The editor of a stored position: scroll anywhere, then OK stores it.
  auto* editor = buttons->add<ui::Panel>("edtor", Rect{60, 190, 600, 220});
  editor->hide();
  auto* text = editor->add<ui::Label>("hint", "", Rect{24, 16, 552, 80});
  text->autowrap = true;
  text->font_size = th::SMALL_FONT_SIZE;
  text->color = th::TEXT;
  text->align = render::Align::Center;
  auto* cancel = editor->add<ui::Button>("btn_cancel", "Cancel", Rect{24, 108, 268, 96});
  cancel->font_size = th::SMALL_FONT_SIZE;
  cancel->on_pressed = [this] { _on_fretpos_cancel_pressed(); };
  auto* ok = editor->add<ui::Button>("btn_ok", "OK", Rect{308, 108, 268, 96});
  ok->font_size = th::SMALL_FONT_SIZE;
  ok->color = th::ACCENT_DARK;
  ok->on_pressed = [this] { _on_fretpos_ok_pressed(); };

  fretpos_setup_guide_ = neck_setup_->add<DragHint>("fretpos_setup_guide", Rect{80, 24, 560, 150});
  tween_fretpos_ = add<scene::Tween>("tween_fretpos");
  tween_fretpos_->on_tween_all_completed = [this] { _on_tween_fretpos_tween_all_completed(); };
}

// On the side of the first string, across from the recorder: the scroll button just above the
// bar, the group in a column over it (A nearest the nut, as on the neck).
void Guitar::place_fretpos_buttons() {
  const bool right = right_hand_mode();
  const double x = right ? MARGIN : 720 - MARGIN - SIDE;
  double y = 1280 - bar_height() - MARGIN - SIDE;
  find<ui::Control>("neck_setup/buttons/btn_change_camera_posy")->position = {x, y};
  for (const char* name : {"button_3", "button_2", "button_1", "button_0", "button_fretpos_reset",
                           "button_fretpos_setting"}) {
    y -= SIDE + GAP;
    find<ui::Control>(std::string(GROUP) + "/" + name)->position = {x, y};
  }
}

void Guitar::show_fret_numbers(bool show) {
  if (!tree()) return;
  const double z = camera_->zoom.y;
  for (scene::Node* n : tree()->get_nodes_in_group("num_fret_label")) {
    auto* label = dynamic_cast<ui::Label*>(n);
    auto* cell = label ? dynamic_cast<ui::Control*>(label->parent()) : nullptr;
    if (!cell) continue;
    label->set_visible(show);
    if (!show) continue;
    // Beside the lowest string on the board's side, upright and of one size on screen whatever
    // the spacing and the zoom.
    const double stretch = cell->parent() ? dynamic_cast<ui::Control*>(cell->parent())->scale.y : 1;
    const bool on_left_edge = cell->position.x + Grip::CELL_WIDTH / 2 < 360;
    label->scale = {z, z / stretch};
    const double w = label->size.x * z;
    const double cx =
        on_left_edge ? Grip::CELL_WIDTH / 2 + 8 + w / 2 : Grip::CELL_WIDTH / 2 - 8 - w / 2;
    label->position = {cx - w / 2, Grip::TOUCH_BUTTON_HEIGHT / 2 - label->size.y * z / stretch / 2};
  }
}

void Guitar::_on_btn_change_camera_posy_pressed() {
  Global& g = global();
  show_fret_numbers(true);
  setting_option_button_off();
  find<ui::Control>("neck_setup/setup")->hide();
  find<ui::ToggleButton>("neck_setup/buttons/gui/btn_preset")->set_pressed(false);
  find<ui::Control>("neck_setup/preset_container")->hide();
  find<ui::Control>("neck_setup/btn_prepare_preset")->hide();
  if (!is_fretpos_button_setting) {
    find<ui::Control>(GROUP)->show();
    find<ui::Control>(std::string(GROUP) + "/button_fretpos_reset")->show();
    find<ui::Control>(std::string(GROUP) + "/button_fretpos_setting/icon")->show();
    find<ui::Control>(std::string(GROUP) + "/button_fretpos_setting/icon2")->hide();
  }
  g.app_mode = Global::NECK_SETUP_MODE;
  setting_mode = SET_CAMERA_POS_Y;
}

void Guitar::_on_btn_change_camera_posy_released() {
  Global& g = global();
  if (!is_fretpos_button_setting) {
    g.app_mode = Global::SOLO_MODE;
    setting_mode = SET_NETRAL;
  }
  show_fret_numbers(false);
  refresh_available_grip();
  g.load_appdata();
  Value& neck = g.appdata["settings"]["neck_setup"];
  const Vec2 stored = neck["neck_position"].as_vec2({default_setting_neck_position_x, 640});
  neck["neck_position"] = Vec2(stored.x, camera_posy_->value());
  g.save_appdata();
  reset_fretpos_button_gui();
}

void Guitar::reset_fretpos_button_gui() {
  if (is_fretpos_button_setting) return;
  find<ui::Control>(GROUP)->hide();
  show_edit_marks(*this, false);
}

void Guitar::fretpos_button_pressed(int k) {
  const std::string key = "button_" + std::to_string(k);
  if (is_fretpos_button_setting) {
    auto* editor = find<ui::Control>(EDITOR);
    editor->find<ui::Label>("hint")->set_text("Scroll the neck to the place for [ " +
                                              fretpos_letter(key) + " ], then OK");
    editor->show();
    find<ui::Control>(GROUP)->hide();
    current_fretpos_key = key;
    fretpos_setup_guide_->play(DragHint::LEFT_RIGHT);
    return;
  }
  const Value& stored = global().appdata["settings"]["neck_setup"]["button_fret_pos"][key];
  glide_camera_posy(stored.as_number(default_setting_neck_position_y));
}

void Guitar::_on_button_fretpos_reset_pressed() {
  glide_camera_posy(default_setting_neck_position_y);
}

void Guitar::glide_camera_posy(double to) {
  tween_fretpos_->stop_all();
  tween_fretpos_->interpolate([this](double v) { camera_posy_->set_value(v); },
                              camera_posy_->value(), to, GLIDE);
  tween_fretpos_->start();
}

void Guitar::_on_tween_fretpos_tween_all_completed() {
  global().get_current_fret_distance();
  reset_fretpos_button_gui();
  refresh_available_grip();
}

void Guitar::_on_button_fretpos_setting_pressed() {
  const std::string group(GROUP);
  is_fretpos_button_setting = !is_fretpos_button_setting;
  const bool on = is_fretpos_button_setting;
  find<ui::Control>(group + "/button_fretpos_setting/icon")->set_visible(!on);
  find<ui::Control>(group + "/button_fretpos_setting/icon2")->set_visible(on);
  show_edit_marks(*this, on);
  find<ui::Control>(group + "/button_fretpos_reset")->set_visible(!on);
  if (on) return;
  reset_fretpos_button_gui();
  global().app_mode = Global::SOLO_MODE;
  setting_mode = SET_NETRAL;
}

void Guitar::_on_fretpos_ok_pressed() {
  Global& g = global();
  g.load_appdata();
  g.appdata["settings"]["neck_setup"]["button_fret_pos"][current_fretpos_key] =
      camera_posy_->value();
  const bool saved = g.save_appdata();
  fretpos_setup_guide_->stop();
  find<ui::Control>(EDITOR)->hide();
  find<ui::Control>(GROUP)->show();
  const std::string letter = fretpos_letter(current_fretpos_key);
  show_write_outcome(saved, "Saved to [ " + letter + " ] button..", "the [ " + letter + " ] button",
                     g.last_save_error());
}

void Guitar::_on_fretpos_cancel_pressed() {
  fretpos_setup_guide_->stop();
  find<ui::Control>(EDITOR)->hide();
  show_edit_marks(*this, false);
  is_fretpos_button_setting = false;
  global().app_mode = Global::SOLO_MODE;
  setting_mode = SET_NETRAL;
}

}  // namespace tavrin::app
