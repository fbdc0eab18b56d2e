#pragma once

// Reads a Standard MIDI File as a General MIDI player would: its header, and each track's
// channel messages at their times in seconds (from the tempo the first track sets). Written
// from the file format alone, not from the app's writer, so that tests catch the writer's faults.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrin::test {

struct MidiFileEvent {
  double seconds = 0;
  std::vector<uint8_t> bytes;  // a channel message, its status byte first
  int kind() const { return bytes.empty() ? 0 : bytes[0] & 0xF0; }
  int channel() const { return bytes.empty() ? 0 : bytes[0] & 0x0F; }
};

struct MidiFileTrack {
  std::string name;
  std::vector<MidiFileEvent> events;
};

struct MidiFileRead {
  int format = -1;
  int division = 0;
  double tempo_us_per_quarter = 500000;
  std::vector<MidiFileTrack> tracks;
};

// nullopt with the reason in error when the bytes are no well-formed file.
std::optional<MidiFileRead> read_midi_file(const std::string& bytes, std::string* error);

}  // namespace tavrin::test
