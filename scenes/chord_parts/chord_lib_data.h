#pragma once

// The chord library as built-in tables, made by tools/chord_library_maker (chord_lib_data.cpp).
// chord_lib.h is the way to read it.

#include <cstdint>
#include <span>

namespace tavrin::app::chord_data {

// One voicing. Arrays run from string 6 to string 1.
struct PositionData {
  int8_t frets[6];    // -1 unplayed, 0 open, 1..4 relative fret
  int8_t fingers[6];  // 0 none, 1 index .. 4 little
  uint8_t base_fret;  // neck fret of relative fret 1
  uint8_t barre_count;
  uint8_t barres[2];  // relative frets held by a barre, ascending
  bool capo;
};

// One chord type of a key: its positions are position_table()[first_position ...].
struct EntryData {
  const char* suffix;
  uint16_t first_position;
  uint8_t position_count;
};

struct KeyData {
  const char* chords_key;  // "Csharp"
  const char* root_name;   // "C#"
  uint16_t first_entry;
  uint8_t entry_count;
};

std::span<const char* const> header_suffix_table();
std::span<const KeyData> key_table();
std::span<const EntryData> entry_table();
std::span<const PositionData> position_table();

}  // namespace tavrin::app::chord_data
