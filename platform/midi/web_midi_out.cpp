#include <emscripten.h>

#include <string>

#include "platform/midi/midi_out.h"

namespace tavrin::midi {

namespace {

// Web MIDI answers later: the first turn-on asks, and the outputs the browser grants take the
// messages from then on.
// clang-format off
EM_JS(void, web_midi_ask, (), {
  if (Module.tavrinMidi) return;
  if (!navigator.requestMIDIAccess) { Module.tavrinMidi = {why: "this browser offers no Web MIDI"}; return; }
  Module.tavrinMidi = {why: "the browser has not yet answered the request for MIDI"};
  navigator.requestMIDIAccess().then(
      (access) => { Module.tavrinMidi = {access: access, why: ""}; },
      (e) => { Module.tavrinMidi = {why: "the browser refused MIDI (" + e.name + ")"}; });
});
EM_JS(int, web_midi_outputs, (), {
  const m = Module.tavrinMidi;
  return m && m.access ? m.access.outputs.size : 0;
});
EM_JS(void, web_midi_why, (char* buf, int size), {
  const m = Module.tavrinMidi;
  const why = !m ? "no Web MIDI" : m.why || (m.access ? "no MIDI output is connected" : "");
  stringToUTF8(why, buf, size);
});
EM_JS(void, web_midi_send, (const unsigned char* bytes, int n), {
  const m = Module.tavrinMidi;
  if (!m || !m.access) return;
  const data = Array.from(HEAPU8.subarray(bytes, bytes + n));
  m.access.outputs.forEach((o) => o.send(data));
});
// clang-format on

class WebMidiOut final : public MidiOut {
 public:
  WebMidiOut() { web_midi_ask(); }
  bool available() const override { return web_midi_outputs() > 0; }
  std::string why_not() const override {
    if (available()) return {};
    char buf[160] = {};
    web_midi_why(buf, int(sizeof buf));
    return buf;
  }
  void send(const Message& message) override {
    if (!message.empty()) web_midi_send(message.data(), int(message.size()));
  }
};

}  // namespace

std::unique_ptr<MidiOut> open_system_midi_out(const std::string&) {
  // Kept even while unanswered: a later turn-on finds the granted outputs.
  return std::make_unique<WebMidiOut>();
}

}  // namespace tavrin::midi
