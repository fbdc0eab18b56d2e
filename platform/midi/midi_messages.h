#pragma once

// MIDI 1.0 channel messages as bytes, for a file or a port alike. Channels are 0..15, notes and
// values 0..127 (clamped), a pitch bend -8192..8191 around its centre.

#include <array>
#include <cstdint>
#include <vector>

namespace tavrin::midi {

using Message = std::vector<uint8_t>;

Message note_on(int channel, int note, int velocity);
Message note_off(int channel, int note);
Message program_change(int channel, int program);
Message control_change(int channel, int controller, int value);
// `bend` in -8192..8191; 0 is no bend.
Message pitch_bend(int channel, int bend);
// The bend for `semitones` away from the note, when a full bend spans `range` semitones.
int bend_for(double semitones, int range);
// Registered parameter 0 set to `semitones` (the span of a full bend), then the parameter
// closed again (RPN null), as MIDI Polyphonic Expression asks of every member channel.
std::vector<Message> pitch_bend_range(int channel, int semitones);

}  // namespace tavrin::midi
