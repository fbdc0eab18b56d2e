/*
 * Serves the chord library out of flat tables and turns a voicing into MIDI notes, a pad record or
 * JSON. A lookup goes from a key to its run of entries, then from an entry to its run of
 * positions, and copies what it finds into strings and vectors the caller owns. A key or suffix
 * that is not found gives an empty list, not an error. The JSON path walks the same tables with
 * the same helpers, so entries and positions keep the same order in both.
 */
#include "scenes/chord_parts/chord_lib.h"

#include <string>

#include "platform/core/json.h"
#include "scenes/chord_parts/chord_lib_data.h"
#include "scenes/global/global.h"

namespace tavrin::app {

namespace {

// Runs from string 6 to string 1 like ChordPosition::frets, so one index serves both; it must
// agree with the E2 to E4 names in chord_lib_value.
constexpr std::array<int, 6> OPEN_STRING_MIDI = {40, 45, 50, 55, 59, 64};

// Matches chords_key exactly: "Csharp" is found, the root name "C#" is not. The result is null for
// an unknown key, so callers check it.
const chord_data::KeyData* find_key(std::string_view key) {
  for (const auto& k : chord_data::key_table()) {
    if (key == k.chords_key) return &k;
  }
  return nullptr;
}

// A key's entries lie side by side in the shared table: first_entry 10 with entry_count 3 views
// entries 10 to 12. The range must lie inside the table, as subspan does not check it.
std::span<const chord_data::EntryData> entries_of(const chord_data::KeyData& k) {
  return chord_data::entry_table().subspan(k.first_entry, k.entry_count);
}

ChordPosition position_from(const chord_data::PositionData& p) {
  ChordPosition position;
  for (int s = 0; s < 6; ++s) {
    position.frets[s] = p.frets[s];
    position.fingers[s] = p.fingers[s];
  }
  position.base_fret = p.base_fret;
  position.barres.assign(p.barres, p.barres + p.barre_count);
  position.capo = p.capo;
  return position;
}

std::vector<ChordPosition> positions_of(const chord_data::EntryData& e) {
  std::vector<ChordPosition> positions;
  for (const auto& p : chord_data::position_table().subspan(e.first_position, e.position_count)) {
    positions.push_back(position_from(p));
  }
  return positions;
}

List int_list(const auto& numbers) {
  List list;
  for (int n : numbers) list.push_back(Value(n));
  return list;
}

List text_list(const auto& texts) {
  List list;
  for (const auto& t : texts) list.push_back(Value(std::string(t)));
  return list;
}

int position_count() {
  return static_cast<int>(chord_data::position_table().size());
}

}  // namespace

std::vector<std::string> chord_lib_keys() {
  std::vector<std::string> keys;
  for (const auto& k : chord_data::key_table()) keys.emplace_back(k.chords_key);
  return keys;
}

std::vector<std::string> chord_lib_suffixes(std::string_view key) {
  std::vector<std::string> suffixes;
  if (const auto* k = find_key(key)) {
    for (const auto& e : entries_of(*k)) suffixes.emplace_back(e.suffix);
  }
  return suffixes;
}

std::vector<ChordPosition> chord_lib_positions(std::string_view key, std::string_view suffix) {
  const auto* k = find_key(key);
  if (!k) return {};
  for (const auto& e : entries_of(*k)) {
    if (suffix == e.suffix) return positions_of(e);
  }
  return {};
}

// Strings marked -1 are skipped, so the result can hold fewer than six notes and its index does
// not tell the string.
std::vector<int> chord_position_midi(const ChordPosition& position) {
  std::vector<int> notes;
  for (int s = 0; s < 6; ++s) {
    const int f = position.frets[s];
    if (f < 0) continue;
    // Relative fret 1 lies at base_fret, hence the minus 1: on string 6, fret 3 with base_fret 5
    // gives 40 + 3 + 5 - 1 = 47. An open string ignores base_fret.
    notes.push_back(OPEN_STRING_MIDI[s] + (f == 0 ? 0 : f + position.base_fret - 1));
  }
  return notes;
}

Value chord_position_value(const ChordPosition& position) {
  Dict d;
  d.set("frets", int_list(position.frets));
  d.set("fingers", int_list(position.fingers));
  d.set("baseFret", position.base_fret);
  d.set("barres", int_list(position.barres));
  if (position.capo) d.set("capo", true);
  d.set("midi", int_list(chord_position_midi(position)));
  return d;
}

Value chord_lib_value() {
  Dict library;
  library.set("main", Dict{{"strings", 6},
                           {"fretsOnChord", 4},
                           {"name", "guitar"},
                           {"numberOfChords", position_count()}});
  library.set("tunings",
              Dict{{"standard", text_list(std::array{"E2", "A2", "D3", "G3", "B3", "E4"})}});
  List roots;
  // This list holds root names such as "C#", while "chords" below is filed under chords_key, such
  // as "Csharp".
  for (const auto& k : chord_data::key_table()) roots.push_back(Value(k.root_name));
  library.set("keys", roots);
  library.set("suffixes", text_list(chord_data::header_suffix_table()));
  Dict chords;
  for (const auto& k : chord_data::key_table()) {
    List entries;
    for (const auto& e : entries_of(k)) {
      List positions;
      for (const auto& p : positions_of(e)) positions.push_back(chord_position_value(p));
      entries.push_back(
          Dict{{"key", k.root_name}, {"suffix", e.suffix}, {"positions", std::move(positions)}});
    }
    chords.set(k.chords_key, std::move(entries));
  }
  library.set("chords", std::move(chords));
  return library;
}

std::string chord_lib_json() {
  // The header and the two outer levels break into lines, and each position reads as one line.
  return to_json(chord_lib_value(), JsonTableLayout{.broken_dict_depth = 2}) + '\n';
}

// Unlike chord_position_value, this spells the field base_fret, writes capo even when false and
// leaves out the MIDI notes. chord_pad_key reads these field names back.
Value chord_record(std::string_view key, std::string_view suffix, const ChordPosition& position) {
  Dict record;
  record.set("key", std::string(key));
  record.set("suffix", std::string(suffix));
  record.set("frets", int_list(position.frets));
  record.set("fingers", int_list(position.fingers));
  record.set("base_fret", position.base_fret);
  record.set("barres", int_list(position.barres));
  record.set("capo", position.capo);
  return record;
}

std::string chord_pad_key(const Value& record) {
  return record["key"].as_text() + record["suffix"].as_text() + "_" +
         std::to_string(record["base_fret"].as_int());
}

std::string chord_display_name(std::string_view pad_key) {
  // "Csharpmajor_1" is cut to "Csharpmajor" before shortening; without a "_", find gives npos and
  // the whole text is used.
  return Global::shortened_chord_name(pad_key.substr(0, pad_key.find('_')));
}

}  // namespace tavrin::app
