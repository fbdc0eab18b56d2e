#pragma once

// A live MIDI output that other programs connect to: the ALSA sequencer's port on the desktop,
// Web MIDI's outputs in the browser. Where there is none (no sequencer, a headless run) it says
// why. Main thread.

#include <memory>
#include <string>

#include "platform/midi/midi_messages.h"

namespace tavrin::midi {

class MidiOut {
 public:
  virtual ~MidiOut() = default;
  virtual bool available() const = 0;
  // Why there is no output, in words for the player ("no ALSA sequencer: ..."); empty when there
  // is one.
  virtual std::string why_not() const = 0;
  virtual void send(const Message& message) = 0;
};

// A port named `port_name` on the system's MIDI (the ALSA sequencer, Web MIDI), opened now.
std::unique_ptr<MidiOut> open_system_midi_out(const std::string& port_name);
// No output, for headless runs: `why` is what it says.
std::unique_ptr<MidiOut> no_midi_out(std::string why);

}  // namespace tavrin::midi
