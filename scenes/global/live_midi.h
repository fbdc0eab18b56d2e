#pragma once

// The live MIDI output: while "settings" / "midi_out" is on, every string's messages go out as
// they are played, on a port other programs connect to ("Tavrin"). Where the system offers no
// port, the setting stays off and says why. Main thread.

#include <functional>
#include <memory>
#include <string>

#include "platform/midi/midi_out.h"

namespace tavrin::app {

class LiveMidi {
 public:
  static constexpr const char* PORT_NAME = "Tavrin";
  // How the output is opened: the system's port by default; a headless run has none.
  std::function<std::unique_ptr<midi::MidiOut>()> open = [] {
    return midi::open_system_midi_out(PORT_NAME);
  };

  ~LiveMidi();
  // Turns the output on (opening the port the first time) or off; true when it is on.
  bool set_on(bool on, int program);
  bool is_on() const { return listener_ != 0; }
  // Why the output cannot be on; empty when it can.
  std::string why_off();

 private:
  midi::MidiOut* out();
  std::unique_ptr<midi::MidiOut> out_;
  int listener_ = 0;
};

// The General MIDI program (0-based) nearest the sound the strings play now.
int general_midi_program();
// The output as the settings document has it, at a playing screen's start.
void restore_live_midi();

}  // namespace tavrin::app
