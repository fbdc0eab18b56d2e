// The four neck values and what they move: fret wires, string rows, markers, the view, the
// background and the drawn strings; the neck-setup drags, the settings panel's fretboard
// settings (targets, OK, reset) and the cells' visibility under the bar.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "scenes/global/global.h"
#include "scenes/guitar/guitar.h"
#include "scenes/guitar/guitar_geometry.h"
#include "scenes/dialogs/popup.h"

namespace tavrin::app {

namespace {
constexpr double VIEW_HALF_HEIGHT = 640;
// The panel lets the neck show through while a drag sets it.
constexpr double PANEL_OPACITY_WHILE_DRAGGING = 0.2;
constexpr std::array<const char*, 3> TARGET_TOGGLES{"neck_setup/setup/btn_fret_range",
                                                    "neck_setup/setup/btn_camera_zoom",
                                                    "neck_setup/setup/btn_camera_posx"};

// Lets go of every drag target but `kept` (an index into TARGET_TOGGLES).
void release_targets(scene::Node& screen, std::optional<size_t> kept = std::nullopt) {
  for (size_t i = 0; i < TARGET_TOGGLES.size(); ++i)
    if (i != kept) screen.find<ui::ToggleButton>(TARGET_TOGGLES[i])->set_pressed(false);
}

std::string fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}
}  // namespace

void Guitar::_on_fret_range_value_changed(double v) {
  if (fret_wires_.empty() && tree())
    for (scene::Node* n : tree()->get_nodes_in_group("frets"))
      if (auto* wire = dynamic_cast<ui::Control*>(n)) fret_wires_.push_back(wire);
  double first_y = Grip::CELL_HEIGHT + v;
  int i = 1;
  for (ui::Control* wire : fret_wires_) {
    auto it = default_fret_range.find(wire->name());
    const Vec2 layout =
        it != default_fret_range.end() ? it->second : Vec2{wire->position.x, Grip::CELL_HEIGHT * i};
    wire->position = layout + Vec2{0, v * i};
    if (i == 1) first_y = wire->position.y;
    ++i;
  }
  for (const auto& row : neck_->children())
    if (auto* r = dynamic_cast<ui::Control*>(row.get())) r->scale = {1, 1 + v / Grip::CELL_HEIGHT};
  for (size_t k = 0; k < dot_nodes_.size(); ++k) dot_nodes_[k]->position.y = first_y * DOT_FRETS[k];
  settle_neck();
}

void Guitar::_on_camera_zoom_value_changed(double v) {
  const double z = 1 + v / 5;
  camera_->zoom = {z, z};
  for (const auto& s : senar_->children())
    if (auto* c = dynamic_cast<ui::Control*>(s.get())) c->position.y = 0;
  camera_->position.y = v + VIEW_HALF_HEIGHT * z;
  // The view is back at the nut: so is the scroll.
  camera_posy_->set_value_no_signal(camera_posy_->min_value());
  settle_neck();
}

void Guitar::_on_camera_posx_value_changed(double v) {
  camera_->position.x = v;
  settle_neck();
}

void Guitar::_on_camera_posy_value_changed(double v) {
  place_view_y(v);
  settle_neck();
}

void Guitar::place_view_y(double v) {
  const double z = camera_->zoom.y;
  camera_->position.y = v * z;
  // The background and the strings follow the view; frets, markers and cells scroll.
  bg_->position.y = v * z - VIEW_HALF_HEIGHT * z;
  for (const auto& s : senar_->children())
    if (auto* c = dynamic_cast<ui::Control*>(s.get())) c->position.y = v * z - VIEW_HALF_HEIGHT * z;
}

void Guitar::settle_neck() {
  if (settling_ || !camera_posy_) return;
  settling_ = true;
  const double z = camera_->zoom.y;
  // The scroll reaches as far as the last fret plus half a space above the bar, at any spacing,
  // zoom and bar; a value beyond moves back within reach.
  const double d = fret_wires_.empty() ? Grip::CELL_HEIGHT : fret_wires_.front()->position.y;
  const double end =
      (fret_wires_.empty() ? d * FRET_WIRES : fret_wires_.back()->position.y) + d / 2;
  const double reach = end / z - VIEW_HALF_HEIGHT + bar_height();
  const double before = camera_posy_->value();
  camera_posy_->set_range(camera_posy_->min_value(),
                          std::clamp(reach, camera_posy_->min_value(), SCROLL_REACH));
  if (camera_posy_->value() != before) place_view_y(camera_posy_->value());
  // Whatever moved the view, the background and strings cover all of it.
  const double top = camera_->position.y - VIEW_HALF_HEIGHT * z;
  auto cover_view = [&](ui::Control* c) {
    if (c->position.y > top || c->position.y + c->size.y < top + 2 * VIEW_HALF_HEIGHT * z)
      c->position.y = top;
  };
  cover_view(bg_);
  for (const auto& s : senar_->children())
    if (auto* c = dynamic_cast<ui::Control*>(s.get())) cover_view(c);
  global().get_current_fret_distance();
  refresh_available_grip();
  show_slider_values();
  settling_ = false;
}

void Guitar::show_slider_values() {
  if (!slider_values_[0]) return;
  const double d = Grip::CELL_HEIGHT + fret_range_->value();
  const double z = camera_->zoom.y;
  const double offset = camera_posx_->value() - default_setting_neck_position_x;
  // The fret space at the top of the view (past the nut once half of the first space is gone).
  const int top_fret = int(std::floor((camera_->position.y - VIEW_HALF_HEIGHT * z) / d + 0.5));
  const std::array<std::string, 4> texts{
      fixed(100 * d / Grip::CELL_HEIGHT, 0) + "%", "\u00d7" + fixed(z, 2),
      (offset > 0 ? "+" : "") + fixed(offset, 0), top_fret <= 0 ? "Nut" : std::to_string(top_fret)};
  for (size_t i = 0; i < texts.size(); ++i)
    if (slider_values_[i]->text() != texts[i]) slider_values_[i]->set_text(texts[i]);
}

void Guitar::neck_setup_touch(const input::TouchEvent& e) {
  using K = input::TouchEvent::Kind;
  auto* panel = find<ui::Control>("neck_setup/setup");
  if (e.kind == K::Down) {
    setup_finger_ = e.finger;
    for (ui::Slider* s : {fret_range_, camera_zoom_, camera_posx_, camera_posy_})
      if (s->is_visible_in_tree() && s->frame_rect().contains(e.position)) setup_finger_ = -1;
    return;
  }
  if (e.kind == K::Up) {
    if (panel->opacity != 1.0) {
      panel->opacity = 1.0;
      panel->queue_redraw();
    }
    return;
  }
  if (global().app_mode != Global::NECK_SETUP_MODE || !is_pressed || e.finger != setup_finger_)
    return;
  if (setup_guide_->is_playing()) setup_guide_->stop();
  const Vec2 d = e.position - current_touch_pos;
  switch (setting_mode) {
    case SET_FRET_RANGE:
      fret_range_->set_value(current_fret_range_slider_value + d.y);
      break;
    case SET_CAMERA_ZOOM:
      camera_zoom_->set_value(current_camera_zoom_slider_value - d.y / 512);
      break;
    case SET_CAMERA_POS_X:
      camera_posx_->set_value(current_camera_pos_x_slider_value - d.x);
      break;
    case SET_CAMERA_POS_Y:
      // The fret distance is settle_neck's to measure; a scroll moves no wire anyway.
      camera_posy_->set_value(current_camera_pos_y_slider_value - 2 * d.x);
      break;
    default:
      return;
  }
  if (setting_mode != SET_CAMERA_POS_Y && panel->visible() &&
      panel->opacity != PANEL_OPACITY_WHILE_DRAGGING) {
    panel->opacity = PANEL_OPACITY_WHILE_DRAGGING;
    panel->queue_redraw();
  }
}

void Guitar::_on_btn_fret_range_toggled(bool on) {
  if (!on) return;
  setting_mode = SET_FRET_RANGE;
  release_targets(*this, 0);
  setup_guide_->play(DragHint::UP_DOWN);
}

void Guitar::_on_btn_camera_zoom_toggled(bool on) {
  if (!on) return;
  setting_mode = SET_CAMERA_ZOOM;
  release_targets(*this, 1);
  setup_guide_->play(DragHint::UP_DOWN);
}

void Guitar::_on_btn_camera_posx_toggled(bool on) {
  if (!on) return;
  setting_mode = SET_CAMERA_POS_X;
  release_targets(*this, 2);
  setup_guide_->play(DragHint::LEFT_RIGHT);
}

void Guitar::setting_option_button_off() {
  find<ui::ToggleButton>("neck_setup/buttons/gui/btn_neck_setup")->set_pressed(false);
  release_targets(*this);
  if (setup_guide_->is_playing()) setup_guide_->stop();
}

void Guitar::_on_btn_fretboard_toggled(bool on) {
  if (on) load_neck_setting();
  show_fretboard_setting_button(on);
  if (!on) {
    // Hidden targets take no drags.
    release_targets(*this);
    if (setting_mode != SET_CAMERA_POS_Y) setting_mode = SET_NETRAL;
    setup_guide_->stop();
  }
}

void Guitar::show_fretboard_setting_button(bool show) {
  for (const char* p : {"btn_setup_neck_reset", "btn_setup_neck_ok", "btn_camera_posx",
                        "btn_camera_zoom", "btn_fret_range"})
    find<ui::Control>(std::string("neck_setup/setup/") + p)->set_visible(show);
  // In their place while closed: what the row holds; the sliders only show their values.
  for (const char* p :
       {"fretboard_caption", "fret_range_caption", "camera_zoom_caption", "camera_posx_caption"})
    find<ui::Control>(std::string("neck_setup/setup/") + p)->set_visible(!show);
  for (ui::Slider* s : {fret_range_, camera_zoom_, camera_posx_}) s->set_disabled(!show);
}

void Guitar::get_default_neck_setting() {
  default_setting_frets_range = fret_range_->value();
  default_setting_neck_zoom = camera_zoom_->value();
  default_setting_neck_position_x = camera_posx_->value();
  default_setting_neck_position_y = camera_posy_->value();
}

void Guitar::load_neck_setting() {
  Global& g = global();
  g.load_appdata();
  const Value& neck = g.appdata["settings"]["neck_setup"];
  fret_range_->set_value(neck["frets_range"].as_number(default_setting_frets_range));
  camera_zoom_->set_value(neck["neck_zoom"].as_number(default_setting_neck_zoom));
  camera_posx_->set_value(neck["neck_position"].as_vec2({default_setting_neck_position_x, 640}).x);
  // The scroll position always starts at the layout's.
  camera_posy_->set_value(default_setting_neck_position_y);
  // Also when no value changed: the neck as laid out gets its background, reach and cells too.
  settle_neck();
}

void Guitar::reset_neck_setting() {
  Global& g = global();
  g.load_appdata();
  Value& neck = g.appdata["settings"]["neck_setup"];
  neck["frets_range"] = default_setting_frets_range;
  neck["neck_zoom"] = default_setting_neck_zoom;
  neck["neck_position"] = Vec2(default_setting_neck_position_x, default_setting_neck_position_y);
  if (!g.save_appdata()) popup().show_popup("Could not save the neck setup");
  load_neck_setting();
}

void Guitar::_on_btn_setup_neck_ok_pressed() {
  Global& g = global();
  g.load_appdata();
  show_fretboard_setting_button(false);
  g.get_current_fret_distance();
  Value& neck = g.appdata["settings"]["neck_setup"];
  neck["frets_range"] = fret_range_->value();
  neck["neck_zoom"] = camera_zoom_->value();
  neck["neck_position"] = Vec2(camera_posx_->value(), camera_posy_->value());
  if (!g.save_appdata()) popup().show_popup("Could not save the neck setup");
  g.app_mode = Global::SOLO_MODE;
  setting_mode = SET_NETRAL;
  find<ui::Control>("neck_setup/setup")->hide();
  setting_option_button_off();
  refresh_available_grip();
}

void Guitar::_on_btn_setup_neck_reset_pressed() {
  reset_fretboard_setting();
}

void Guitar::reset_fretboard_setting() {
  Global& g = global();
  show_fretboard_setting_button(false);
  reset_neck_setting();
  find<ui::ToggleButton>("neck_setup/buttons/gui/btn_neck_setup")->set_pressed(false);
  g.app_mode = Global::SOLO_MODE;
  setting_mode = SET_NETRAL;
  find<ui::Control>("neck_setup/setup")->hide();
  setting_option_button_off();
  g.get_current_fret_distance();
  refresh_available_grip();
}

void Guitar::refresh_available_grip() {
  const double h = bar_height();
  const double z = camera_->zoom.y;
  const double c = camera_->position.y;
  const double limit = (1280 - h) * z + (c - VIEW_HALF_HEIGHT * z);
  for (const auto& row : neck_->children()) {
    Grip* last_visible = nullptr;
    for (const auto& cell : row->children()) {
      auto* grip = dynamic_cast<Grip*>(cell.get());
      if (!grip) continue;
      grip->touch_button()->scale.y = 1;
      grip->harm_button()->scale.y = 1;
      grip->show();
      if (grip->neck_top() > limit)
        grip->hide();
      else
        last_visible = grip;
    }
    if (last_visible) last_visible->refresh_touch_area_size(h, z, c);
  }
}

}  // namespace tavrin::app
