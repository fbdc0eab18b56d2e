/*
 * Builds each MIDI message as a status byte, with the kind in the high four bits and the channel
 * in the low four, followed by data bytes clamped to seven bits.
 */
#include "platform/midi/midi_messages.h"

#include <algorithm>
#include <cmath>

namespace tavrin::midi {

namespace {
uint8_t data(int v) {
  return uint8_t(std::clamp(v, 0, 127));
}
uint8_t status(int kind, int channel) {
  return uint8_t(kind | std::clamp(channel, 0, 15));
}
}  // namespace

Message note_on(int channel, int note, int velocity) {
  // A note-on with velocity 0 counts as a note-off in MIDI, so the floor is 1.
  return {status(0x90, channel), data(note), uint8_t(std::clamp(velocity, 1, 127))};
}

Message note_off(int channel, int note) {
  return {status(0x80, channel), data(note), 0};
}

Message program_change(int channel, int program) {
  return {status(0xC0, channel), data(program)};
}

Message control_change(int channel, int controller, int value) {
  return {status(0xB0, channel), data(controller), data(value)};
}

Message pitch_bend(int channel, int bend) {
  // Moves the bend to 0..16383, sent low seven bits first: 0 becomes 8192, bytes 0 and 64.
  const int v = std::clamp(bend, -8192, 8191) + 8192;
  return {status(0xE0, channel), uint8_t(v & 0x7F), uint8_t(v >> 7)};
}

int bend_for(double semitones, int range) {
  if (!std::isfinite(semitones) || range <= 0) return 0;
  // A full upward bend computes 8192, clamped to 8191.
  return int(std::clamp(std::lround(semitones / range * 8192.0), -8192L, 8191L));
}

std::vector<Message> pitch_bend_range(int channel, int semitones) {
  return {control_change(channel, 101, 0), control_change(channel, 100, 0),
          control_change(channel, 6, semitones), control_change(channel, 38, 0),
          control_change(channel, 101, 127), control_change(channel, 100, 127)};
}

}  // namespace tavrin::midi
