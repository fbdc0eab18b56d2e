/*
 * Sends MIDI messages through an ALSA sequencer port. The constructor opens the client, then the
 * port, then the coder that turns raw bytes into sequencer events; send needs the client and the
 * coder. If setup fails, the factory at the end returns the silent output with the reason instead.
 */
#include <alsa/asoundlib.h>

#include "platform/midi/midi_out.h"

namespace tavrin::midi {

namespace {

// A readable, subscribable port on our own sequencer client; every message goes to whoever
// subscribed, at once (no queue).
class AlsaMidiOut final : public MidiOut {
 public:
  explicit AlsaMidiOut(const std::string& name) {
    if (int err = snd_seq_open(&seq_, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK); err < 0) {
      why_ = std::string("no ALSA sequencer (") + snd_strerror(err) + ")";
      // A null seq_ marks the output as unavailable and keeps the destructor from closing it.
      seq_ = nullptr;
      return;
    }
    snd_seq_set_client_name(seq_, name.c_str());
    port_ = snd_seq_create_simple_port(seq_, name.c_str(),
                                       SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                       SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port_ < 0) {
      why_ = std::string("the ALSA sequencer gave no port (") + snd_strerror(port_) + ")";
      // Closed here because clearing seq_ hides the client from the destructor.
      snd_seq_close(seq_);
      seq_ = nullptr;
      return;
    }
    if (snd_midi_event_new(16, &coder_) < 0) coder_ = nullptr;
  }
  ~AlsaMidiOut() override {
    if (coder_) snd_midi_event_free(coder_);
    if (seq_) snd_seq_close(seq_);
  }
  bool available() const override { return seq_ && coder_; }
  std::string why_not() const override { return available() ? std::string() : why_; }
  void send(const Message& message) override {
    if (!available() || message.empty()) return;
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    // Drops any half-encoded message, so each send starts afresh.
    snd_midi_event_reset_encode(coder_);
    // Bytes that do not form a complete event are silently dropped.
    if (snd_midi_event_encode(coder_, message.data(), long(message.size()), &ev) <= 0 ||
        ev.type == SND_SEQ_EVENT_NONE)
      return;
    snd_seq_ev_set_source(&ev, port_);
    snd_seq_ev_set_subs(&ev);
    snd_seq_ev_set_direct(&ev);
    // Bypasses the output buffer, so no drain call is needed.
    snd_seq_event_output_direct(seq_, &ev);
  }

 private:
  snd_seq_t* seq_ = nullptr;
  snd_midi_event_t* coder_ = nullptr;
  int port_ = -1;
  std::string why_ = "no ALSA sequencer";
};

}  // namespace

std::unique_ptr<MidiOut> open_system_midi_out(const std::string& port_name) {
  auto out = std::make_unique<AlsaMidiOut>(port_name);
  if (!out->available()) return no_midi_out(out->why_not());
  return out;
}

}  // namespace tavrin::midi
