#pragma once

// The chord library `chord_lib`: the built-in voicings the chord browser offers, looked up by key
// and suffix, and the chord record a voicing becomes on the chord pad.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"

namespace tavrin::app {

// One voicing of the library. Arrays run from string 6 to string 1.
struct ChordPosition {
  std::array<int, 6> frets{};    // -1 unplayed, 0 open, 1..4 relative fret
  std::array<int, 6> fingers{};  // 0 none, 1 index .. 4 little
  int base_fret = 1;             // the neck fret of relative fret 1
  std::vector<int> barres;       // relative frets held by a barre
  bool capo = false;             // the diagram shows a capo sign

  bool operator==(const ChordPosition&) const = default;
};

// The keys of "chords" in browser order: "C", "Csharp", ... "B".
std::vector<std::string> chord_lib_keys();
// The suffixes of a key's entries, in list order; empty for a key the library lacks.
std::vector<std::string> chord_lib_suffixes(std::string_view key);
// The positions of the first entry of `key` whose suffix is `suffix`; empty when there is none.
std::vector<ChordPosition> chord_lib_positions(std::string_view key, std::string_view suffix);

// The MIDI note of each played string in standard tuning, string 6 first.
std::vector<int> chord_position_midi(const ChordPosition& position);
// A position as the library stores it: "frets", "fingers", "baseFret", "barres", "capo" (only
// when true), "midi".
Value chord_position_value(const ChordPosition& position);
// The whole library: "main", "tunings", "keys", "suffixes", "chords".
Value chord_lib_value();
// The library as JSON text in the same order, numbers as integers, one position per line.
std::string chord_lib_json();

// The chord record of a position looked up under (key, suffix): "key", "suffix", "frets",
// "fingers", "base_fret", "barres", "capo".
Value chord_record(std::string_view key, std::string_view suffix, const ChordPosition& position);
// The pad key of a library chord record: key, suffix, "_" and base fret ("Csharpmajor_1").
std::string chord_pad_key(const Value& record);
// What a chord block shows for a pad key: the part before the first "_", shortened ("Dm", "C#").
std::string chord_display_name(std::string_view pad_key);

}  // namespace tavrin::app
