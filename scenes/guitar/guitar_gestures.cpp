/*
 * Turns finger moves and the phone's tilt into pitch changes of notes that already sound. touch()
 * looks a finger up by its number among the notes kept in Global, measures how far it has moved
 * and hands that to bending_and_slide, while whammy_bar works on the last note from the tilt; both
 * end in retune. A finger move computes the pitch afresh from the pitch table, whereas the tilt
 * adds to the pitch the note has.
 */
#include "scenes/guitar/guitar_gestures.h"

#include <cmath>
#include <string>

#include "platform/audio/sample_player.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar_geometry.h"
#include "scenes/guitar/guitar_neck_setup.h"

namespace tavrin::app {

void Gestures::touch(const input::TouchEvent& e) {
  using K = input::TouchEvent::Kind;
  Global& g = global();
  switch (e.kind) {
    case K::Down:
      // The latest touch-down; the cell under the finger registers its own touch's point.
      g.current_finger_pos = host_.camera->screen_to_neck(e.position);
      host_.neck_setup->touch(e);
      break;
    case K::Up:
      host_.neck_setup->touch(e);
      break;
    case K::Move: {
      if (const ActiveNoteRecord* entry = g.current_senar_nodes.find(std::to_string(e.finger))) {
        const Vec2 p = host_.camera->screen_to_neck(e.position);
        const Vec2 start = entry->finger_pos;
        bending_and_slide(e.finger, std::abs(start.x - p.x), p.y, start.y - p.y);
      }
      host_.neck_setup->touch(e);
      break;
    }
  }
}

namespace {
// A sounding note moved to another pitch scale, heard and told to MIDI alike.
void retune(ActiveNoteRecord& note, double pitch_scale) {
  // The negated test turns away NaN as well as zero and negative scales.
  if (!(pitch_scale > 0) || !note.node) return;
  note.node->set_pitch_scale(pitch_scale);
  global().string_notes.bent(note.nomor_senar, note.node, pitch_scale);
}
}  // namespace

void Gestures::bending_and_slide(int ev_index, double pos_x, double pos_y, double relative_y) {
  Global& g = global();
  ActiveNoteRecord* entry = g.current_senar_nodes.find(std::to_string(ev_index));
  const double d = g.current_fret_distance;
  if (!entry || !entry->node || !(d > 0)) return;
  // Toward zero: a finger less than one fret distance above the nut is over cell 0.
  const int k = int(std::trunc(pos_y / d));
  if (k < 0 || k > CELLS_PER_STRING - 1) return;
  const Value& table = g.current_pitch_library.get({"s" + std::to_string(entry->nomor_senar)});
  double next;
  if (entry->harmonic || g.fretless_string_mode) {
    const double base =
        g.open_senar_pitch + 0.01 * table[std::to_string(entry->nomor_fret)].as_number();
    // Sideways movement raises the pitch whichever way it goes: 150 units add 0.1. One fret
    // distance toward the nut takes off 1/14, about 0.07.
    next = base + pos_x / 1500 - relative_y / (14 * d);
    // A harmonic, a partial of the string, moves by the interval the fretted note would.
    if (entry->harmonic && base > 0) next *= entry->pitch / base;
  } else {
    next = g.open_senar_pitch + 0.01 * table[std::to_string(k)].as_number() + pos_x / 1500;
  }
  retune(*entry, next);
}

void Gestures::whammy_bar(double y) {
  Global& g = global();
  if (g.current_senar_nodes.empty()) {
    g.whammybar_active = false;
    return;
  }
  const double origin = g.current_accelerometer_y_origin.value_or(y);
  // Tilt within 1 of the origin does nothing until the bar has once gone past it; from then on
  // small tilts count too.
  if (y - origin > 1 || y - origin < -1) g.whammybar_active = true;
  if (!g.whammybar_active) return;
  const double a = y - g.new_accelerometer_y_origin.value_or(y);
  if (ActiveNoteRecord* last = g.current_senar_nodes.last(); last && last->node) {
    // The change is taken from the last stored reading, so steps add up: a rise of 3.4 lowers the
    // scale by 0.1.
    const double next = last->node->get_pitch_scale() - a / 34;
    retune(*last, next);
  }
  g.new_accelerometer_y_origin = y;
}

void Gestures::reload_whammy_bar_setting() {
  whammybar_mode_ = stored_switch(global().appdata, "whammy_bar");
}

bool Gestures::follows_tilt() const {
  const Global& g = global();
  // The flag outlives the last note so that whammy_bar still runs into its empty check, which
  // clears it.
  return whammybar_mode_ && (!g.current_senar_nodes.empty() || g.whammybar_active);
}

}  // namespace tavrin::app
