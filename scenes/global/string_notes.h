#pragma once

// The notes the six strings sound, as MIDI: string N on its own channel N (1-6; channel 0 is
// the zone's master, as MIDI Polyphonic Expression lays them out), so that bends, slides and
// the whammy bend each string alone. A string sounds one note at a time, as a real one does: a
// new note on it ends the one before. Listeners (a take's MIDI file, the live MIDI output) get
// every message with the time it was played. Main thread.

#include <array>
#include <functional>
#include <vector>

#include "platform/midi/midi_messages.h"

namespace tavrin::app {

class StringNotes {
 public:
  // A full pitch bend spans this many semitones either way (MIDI Polyphonic Expression's own
  // default for member channels): a slide up the neck stays one bent note.
  static constexpr int BEND_RANGE = 48;
  static constexpr int MASTER_CHANNEL = 0;
  static int channel_of(int string) { return string; }

  using Listener = std::function<void(double seconds, const midi::Message&)>;
  // Returns an id for remove_listener.
  int add_listener(Listener listener);
  void remove_listener(int id);
  // The clock the messages are stamped with (the scene tree's); 0 without one.
  std::function<double()> now;

  // The messages a receiver needs before the notes: each string channel's bend range and the
  // General MIDI program of the sound (`program`, 0-based).
  static std::vector<midi::Message> setup_messages(int program);

  // From the string players: `voice` tells one player's note from another's on the same string.
  // The pitch scale is relative to the string's sample (its open note in standard tuning).
  void started(int string, const void* voice, double pitch_scale, double gain);
  void bent(int string, const void* voice, double pitch_scale);
  void ended(int string, const void* voice);
  // Every note ends (the screen goes, a stop-all).
  void end_all();

 private:
  struct Sounding {
    const void* voice = nullptr;
    int note = 0;
    int bend = 0;
  };
  void emit(const midi::Message& m);
  static double exact_note(int string, double pitch_scale);

  std::array<Sounding, 7> strings_{};
  std::vector<std::pair<int, Listener>> listeners_;
  int next_id_ = 1;
};

}  // namespace tavrin::app
