// The guitar screen's own touch handling: where fingers go down, bends and slides of registered
// touches, the neck-setup drags, and the whammy bar from the phone's tilt.

#include <cmath>

#include "scenes/global/global.h"
#include "scenes/guitar/guitar.h"
#include "scenes/guitar/guitar_geometry.h"

namespace tavrin::app {

void Guitar::handle_touch(const input::TouchEvent& e) {
  using K = input::TouchEvent::Kind;
  Global& g = global();
  switch (e.kind) {
    case K::Down:
      // The latest touch-down; the cell under the finger registers its own touch's point.
      g.current_finger_pos = camera_->screen_to_neck(e.position);
      current_touch_pos = e.position;
      current_fret_range_slider_value = fret_range_->value();
      current_camera_zoom_slider_value = camera_zoom_->value();
      current_camera_pos_x_slider_value = camera_posx_->value();
      current_camera_pos_y_slider_value = camera_posy_->value();
      is_pressed = true;
      neck_setup_touch(e);
      break;
    case K::Up:
      is_pressed = false;
      neck_setup_touch(e);
      break;
    case K::Move: {
      if (const ActiveNoteRecord* entry = g.current_senar_nodes.find(std::to_string(e.finger))) {
        const Vec2 p = camera_->screen_to_neck(e.position);
        const Vec2 start = entry->finger_pos;
        bending_and_slide(e.finger, std::abs(start.x - p.x), p.y, start.y - p.y);
      }
      neck_setup_touch(e);
      break;
    }
  }
}

void Guitar::bending_and_slide(int ev_index, double pos_x, double pos_y, double relative_y) {
  Global& g = global();
  ActiveNoteRecord* entry = g.current_senar_nodes.find(std::to_string(ev_index));
  const double d = g.current_fret_distance;
  if (!entry || !entry->node || !(d > 0)) return;
  // Toward zero: a finger less than one fret distance above the nut is over cell 0.
  const int k = int(std::trunc(pos_y / d));
  if (k < 0 || k > CELLS_PER_STRING - 1) return;
  const Value& table = g.current_pitch_library["s" + std::to_string(entry->nomor_senar)];
  double next;
  if (entry->harmonic || g.fretless_string_mode) {
    const double base =
        g.open_senar_pitch + 0.01 * table[std::to_string(entry->nomor_fret)].as_number();
    next = base + pos_x / 1500 - relative_y / (14 * d);
  } else {
    next = g.open_senar_pitch + 0.01 * table[std::to_string(k)].as_number() + pos_x / 1500;
  }
  if (next > 0) entry->node->set_pitch_scale(next);
}

void Guitar::whammy_bar(double y) {
  Global& g = global();
  if (g.current_senar_nodes.empty()) {
    g.whammybar_active = false;
    return;
  }
  const double origin = g.current_accelerometer_y_origin.value_or(y);
  if (y - origin > 1 || y - origin < -1) g.whammybar_active = true;
  if (!g.whammybar_active) return;
  const double a = y - g.new_accelerometer_y_origin.value_or(y);
  if (ActiveNoteRecord* last = g.current_senar_nodes.last(); last && last->node) {
    const double next = last->node->get_pitch_scale() - a / 34;
    if (next > 0) last->node->set_pitch_scale(next);
  }
  g.new_accelerometer_y_origin = y;
}

bool Guitar::has_frame_work() const {
  // The bar follows the tilt while a note sounds, and once more after the last one lets go.
  const Global& g = global();
  return whammybar_mode && !leaving_ && (!g.current_senar_nodes.empty() || g.whammybar_active);
}

void Guitar::_process(double delta) {
  (void)delta;
  if (leaving_ || !tree()) return;
  if (whammybar_mode) whammy_bar(tree()->accelerometer().y());
  recorder_->process_frame();
}

}  // namespace tavrin::app
