// The four neck values and what they move: fret wires, string rows, markers, the view, the
// background and the drawn strings; and the cells' visibility under the bar.

#include "scenes/global.h"
#include "scenes/guitar.h"
#include "scenes/guitar_geometry.h"

namespace tavrin::app {

namespace {
// Marker positions in fret heights from the top: 2.5 is the middle of the third fret, at y = 250
// when a fret is 100 high.
constexpr std::array<double, 9> DOT_FRETS{2.5, 4.5, 6.5, 8.5, 11.5, 14.5, 16.5, 18.5, 20.5};
}

// Widens every fret by v: wire i moves down by v * i from its layout position, not its current
// one, so repeated changes do not add up. The group must list the wires from the top down, since i
// counts them in that order.
void Guitar::_on_fret_range_value_changed(double v) {
  if (!tree()) return;
  double first_y = Grip::CELL_HEIGHT + v;
  int i = 1;
  for (scene::Node* n : tree()->get_nodes_in_group("frets")) {
    auto* wire = dynamic_cast<ui::Control*>(n);
    if (!wire) continue;
    auto it = default_fret_range.find(wire->name());
    const Vec2 layout = it != default_fret_range.end() ? it->second
                                                       : Vec2{wire->position.x, Grip::CELL_HEIGHT * i};
    wire->position = layout + Vec2{0, v * i};
    if (i == 1) first_y = wire->position.y;
    ++i;
  }
  // A cell CELL_HEIGHT tall becomes CELL_HEIGHT + v, which keeps the cells in step with the wires.
  for (const auto& row : neck_->children())
    if (auto* r = dynamic_cast<ui::Control*>(row.get())) r->scale = {1, 1 + v / Grip::CELL_HEIGHT};
  // k also indexes DOT_FRETS, so there may be no more than nine markers.
  for (size_t k = 0; k < dot_nodes_.size(); ++k)
    dot_nodes_[k]->position.y = first_y * DOT_FRETS[k];
}

// A value of 2.5 gives a zoom of 1.5 and a camera y of 962.5.
void Guitar::_on_camera_zoom_value_changed(double v) {
  const double z = 1 + v / 5;
  camera_->zoom = {z, z};
  for (const auto& s : senar_->children())
    if (auto* c = dynamic_cast<ui::Control*>(s.get())) c->position.y = 0;
  camera_->position.y = v + 640 * z;
}

void Guitar::_on_camera_posx_value_changed(double v) { camera_->position.x = v; }

// At zoom 1.5 a value of 700 puts the camera at 1050 and the background and strings at 90; at 640
// they sit at 0.
void Guitar::_on_camera_posy_value_changed(double v) {
  const double z = camera_->zoom.y;
  camera_->position.y = v * z;
  // The background and the strings follow the view; frets, markers and cells scroll.
  bg_->position.y = v * z - 640 * z;
  for (const auto& s : senar_->children())
    if (auto* c = dynamic_cast<ui::Control*>(s.get())) c->position.y = v * z - 640 * z;
}

// Must run before load_neck_setting, which falls back on these values.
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
  // Only x is restored; the 640 merely completes the default pair.
  camera_posx_->set_value(
      neck["neck_position"].as_vec2({default_setting_neck_position_x, 640}).x);
  // The scroll position always starts at the layout's.
  camera_posy_->set_value(default_setting_neck_position_y);
  // Comes last because it reads the camera's zoom and position.
  refresh_available_grip();
}

void Guitar::refresh_available_grip() {
  const double h = bar_height();
  const double z = camera_->zoom.y;
  const double c = camera_->position.y;
  // The bar's top edge in neck units: with a bar of 240, zoom 1.5 and the camera at 1050, it is
  // 1560 + 90 = 1650.
  const double limit = (1280 - h) * z + (c - 640 * z);
  for (const auto& row : neck_->children()) {
    Grip* last_visible = nullptr;
    for (const auto& cell : row->children()) {
      auto* grip = dynamic_cast<Grip*>(cell.get());
      if (!grip) continue;
      // An earlier pass may have shrunk or hidden this cell, so it is reset before being judged
      // again.
      grip->touch_button()->scale.y = 1;
      grip->harm_button()->scale.y = 1;
      grip->show();
      if (grip->neck_top() > limit)
        grip->hide();
      else
        last_visible = grip;
    }
    // The last cell left showing in a row can reach under the bar, so its touch area is fitted to
    // the bar. This relies on the cells being listed from the top down.
    if (last_visible) last_visible->refresh_touch_area_size(h, z, c);
  }
}

}  // namespace tavrin::app
