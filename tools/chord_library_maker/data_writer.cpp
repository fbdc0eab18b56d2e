/*
 * Prints the voiced library as C++ source with flat tables linked by index: a key row holds the
 * start and number of its entries, and an entry row the start and number of its positions. The
 * starts are running sums, so the loops that write the tables must walk keys, entries and
 * positions in the same order and skip nothing.
 */
#include "tools/chord_library_maker/data_writer.h"

#include <sstream>

namespace chord_maker {

namespace {

// Adds the quotes without escaping, so s must hold no quote, backslash or line break.
std::string quoted(const std::string& s) {
  return "\"" + s + "\"";
}

void write_array(std::ostringstream& out, const StringArray& a) {
  out << "{";
  // The cast makes byte-sized elements print as numbers, not as characters.
  for (int s = 0; s < STRINGS; ++s) out << (s ? ", " : "") << static_cast<int>(a[s]);
  out << "}";
}

}  // namespace

std::string library_source(const std::vector<VoicedKey>& keys,
                           const std::vector<std::string>& header_suffixes) {
  std::ostringstream out;
  out << "// Made by tools/chord_library_maker from chord formulas and fingering rules; run the\n"
         "// chord_library_data target to make it again instead of editing it.\n"
         "// clang-format off\n"
         "#include \"scenes/chord_parts/chord_lib_data.h\"\n\n"
         "namespace tavrin::app::chord_data {\n\n"
         "namespace {\n\n";

  out << "const char* const HEADER_SUFFIXES[] = {\n";
  for (const auto& s : header_suffixes) out << "    " << quoted(s) << ",\n";
  out << "};\n\n";

  out << "const KeyData KEYS[] = {\n";
  int first_entry = 0;
  for (const auto& k : keys) {
    out << "    {" << quoted(k.chords_key) << ", " << quoted(k.root_name) << ", " << first_entry
        << ", " << k.entries.size() << "},\n";
    // Keys with 3 and then 2 entries start at 0 and 3.
    first_entry += static_cast<int>(k.entries.size());
  }
  out << "};\n\n";

  out << "const EntryData ENTRIES[] = {\n";
  // Not reset for each key, since the positions of all keys share one table.
  int first_position = 0;
  for (const auto& k : keys) {
    for (const auto& e : k.entries) {
      out << "    {" << quoted(e.suffix) << ", " << first_position << ", " << e.positions.size()
          << "},\n";
      first_position += static_cast<int>(e.positions.size());
    }
  }
  out << "};\n\n";

  // One line per position: frets, fingers, base fret, barre count, barres, capo.
  out << "const PositionData POSITIONS[] = {\n";
  for (const auto& k : keys) {
    for (const auto& e : k.entries) {
      out << "    // " << k.chords_key << " " << e.suffix << "\n";
      for (const Voicing& v : e.positions) {
        out << "    {";
        write_array(out, v.frets);
        out << ", ";
        write_array(out, v.hand.fingers);
        out << ", " << v.base_fret << ", " << v.hand.barres.size() << ", {";
        // A hand without barres writes a count of 0 and an empty pair of braces.
        for (size_t i = 0; i < v.hand.barres.size(); ++i) {
          out << (i ? ", " : "") << v.hand.barres[i];
        }
        out << "}, " << (v.hand.capo ? "true" : "false") << "},\n";
      }
    }
  }
  out << "};\n\n";

  // The tables sit in an unnamed namespace, so other sources reach them through these functions,
  // whose spans take their lengths from the arrays.
  out << "}  // namespace\n\n"
         "std::span<const char* const> header_suffix_table() { return HEADER_SUFFIXES; }\n"
         "std::span<const KeyData> key_table() { return KEYS; }\n"
         "std::span<const EntryData> entry_table() { return ENTRIES; }\n"
         "std::span<const PositionData> position_table() { return POSITIONS; }\n\n"
         "}  // namespace tavrin::app::chord_data\n";
  return out.str();
}

}  // namespace chord_maker
