/*
 * Stands in for a MIDI output where there is none: messages are dropped, and the reason given at
 * construction is what why_not returns.
 */
#include "platform/midi/midi_out.h"

namespace tavrin::midi {

namespace {
class NoMidiOut final : public MidiOut {
 public:
  explicit NoMidiOut(std::string why) : why_(std::move(why)) {}
  bool available() const override { return false; }
  std::string why_not() const override { return why_; }
  void send(const Message&) override {}

 private:
  std::string why_;
};
}  // namespace

std::unique_ptr<MidiOut> no_midi_out(std::string why) {
  return std::make_unique<NoMidiOut>(std::move(why));
}

}  // namespace tavrin::midi
