#pragma once

// A Standard MIDI File of type 1: a first track with the tempo, the metre and the song's name,
// then one track per part, each a list of channel messages at times in seconds. Ticks are
// 1/960 of a quarter note at 120 beats per minute, so a time lands within 0.53 ms.

#include <string>
#include <vector>

#include "platform/midi/midi_messages.h"

namespace tavrin::midi {

struct TimedMessage {
  double seconds = 0;
  Message bytes;
};

struct Track {
  std::string name;
  std::vector<TimedMessage> events;  // any order: written sorted by time, ties as given
};

inline constexpr int TICKS_PER_QUARTER = 960;
inline constexpr double FILE_BPM = 120;

// The file's bytes.
std::string standard_midi_file(const std::string& title, const std::vector<Track>& tracks);

}  // namespace tavrin::midi
