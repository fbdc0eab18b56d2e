/*
 * Forwards the strings' MIDI messages to an output port by listening to the global StringNotes.
 * The port is opened on first need and then kept; a nonzero listener_ is what marks the output as
 * on. restore_live_midi brings that state in line with the stored switch.
 */
#include "scenes/global/live_midi.h"

#include "scenes/global/app_context.h"
#include "scenes/global/document_reads.h"
#include "scenes/global/global.h"

namespace tavrin::app {

LiveMidi::~LiveMidi() {
  set_on(false, 0);
}

midi::MidiOut* LiveMidi::out() {
  if (!out_ && open) out_ = open();
  // The fallback is kept too, so a failed opening is not tried again.
  if (!out_) out_ = midi::no_midi_out("no MIDI output here");
  return out_.get();
}

std::string LiveMidi::why_off() {
  return out()->why_not();
}

bool LiveMidi::set_on(bool on, int program) {
  if (!on) {
    // The destructor also comes through here, when the global object may already be gone.
    if (listener_ != 0 && context().global) global().string_notes.remove_listener(listener_);
    listener_ = 0;
    return false;
  }
  // Already on: a different program is not sent.
  if (listener_ != 0) return true;
  midi::MidiOut* port = out();
  if (!port->available()) return false;
  StringNotes& notes = global().string_notes;
  // Setup goes out before the listener is added, so it precedes any note.
  for (const midi::Message& m : StringNotes::setup_messages(program)) port->send(m);
  listener_ = notes.add_listener([port](double, const midi::Message& m) { port->send(m); });
  return true;
}

}  // namespace tavrin::app

namespace tavrin::app {

namespace {
// General MIDI programs (0-based) nearest each of the app's sounds.
constexpr int NYLON_GUITAR = 24, STEEL_GUITAR = 25, CLEAN_GUITAR = 27, DISTORTION_GUITAR = 30;
}  // namespace

int general_midi_program() {
  const Global& g = global();
  switch (stored_guitar_type(g.appdata)) {
    case Global::GITAR_FINGERSTYLE:
      return NYLON_GUITAR;
    case Global::GITAR_AKUSTIK:
      return stored_pad_nylon(g.appdata) ? NYLON_GUITAR : STEEL_GUITAR;
    default:
      return g.is_distortion_mode ? DISTORTION_GUITAR : CLEAN_GUITAR;
  }
}

void restore_live_midi() {
  LiveMidi& live = context().live_midi;
  const bool stored = stored_switch(global().appdata, "midi_out");
  // Quietly off where the port is gone: the setting tells why when it is touched.
  if (stored != live.is_on()) live.set_on(stored, general_midi_program());
}

}  // namespace tavrin::app
