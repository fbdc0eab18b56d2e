/*
 * Provides the scale guide's note names. One table lists the twelve notes upward from each root,
 * another holds every scale as steps in whole tones, and scale_formula_to_fret_name walks the
 * steps through the root's list. get_blue_note then picks from the resulting names by position.
 */
#include <cmath>
#include <string>

#include "scenes/global/global_pitch.h"

namespace tavrin::app {

namespace {

// Sharps only: these strings are also the library's keys, so a root spelled "Db" finds no list.
constexpr const char* NOTE_NAMES[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                        "F#", "G",  "G#", "A",  "A#", "B"};

Value steps(std::initializer_list<double> list) {
  List out;
  for (double s : list) out.emplace_back(s);
  return Value(std::move(out));
}

}  // namespace

Value PitchTables::build_note_name_library() {
  Dict library;
  for (int root = 0; root < 12; ++root) {
    List rotated;
    // The remainder wraps the list past B, so root G (7) reaches C at k = 5.
    for (int k = 0; k < 12; ++k) rotated.emplace_back(NOTE_NAMES[(root + k) % 12]);
    library.set(NOTE_NAMES[root], Value(std::move(rotated)));
  }
  return Value(std::move(library));
}

Value PitchTables::build_scale_formulas() {
  // The names are lookup keys, spaces and hyphens included.
  return Value(Dict{
      {"Major", steps({1, 1, 0.5, 1, 1, 1})},
      {"Natural Minor", steps({1, 0.5, 1, 1, 0.5, 1})},
      {"Major Pentatonic", steps({1, 1, 1.5, 1})},
      {"Minor Pentatonic", steps({1.5, 1, 1, 1.5})},
      {"Blues", steps({1.5, 1, 0.5, 0.5, 1.5})},
      {"Harmonic Minor", steps({1, 0.5, 1, 1, 0.5, 1.5})},
      {"Melodic Minor", steps({1, 0.5, 1, 1, 1, 1})},
      {"Ionian Mode", steps({1, 1, 0.5, 1, 1, 1})},
      {"Dorian Mode", steps({1, 0.5, 1, 1, 1, 0.5})},
      {"Phrygian Mode", steps({0.5, 1, 1, 1, 0.5, 1})},
      {"Lydian Mode", steps({1, 1, 1, 0.5, 1, 1})},
      {"Mixolydian Mode", steps({1, 1, 0.5, 1, 1, 0.5})},
      {"Aeolian Mode", steps({1, 0.5, 1, 1, 0.5, 1})},
      {"Locrian Mode", steps({0.5, 1, 1, 0.5, 1, 1})},
      {"Whole - Half Diminished", steps({1, 0.5, 1, 0.5, 1, 0.5, 1})},
      {"Half - Whole Diminished", steps({0.5, 1, 0.5, 1, 0.5, 1, 0.5})},
      {"Whole Tone", steps({1, 1, 1, 1, 1})},
      {"Chromatic", steps({0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5})},
  });
}

Value PitchTables::scale_formula_to_fret_name(std::string_view root, const Value& formula) const {
  const Value& rotated = all_12_note_name_library[root];
  // An unknown root ends here, before its name could enter the result.
  if (!rotated.is_list()) return Value(List{});
  List names{Value(root)};
  long position = 0;
  for (const Value& step : formula.as_list()) {
    // Steps are whole tones: twice a step is semitones. Wrapping keeps odd lists in the octave.
    position += std::lround(2.0 * step.as_number());
    // The running sum counts semitones from the root: Major from C visits 2, 4, 5, 7, 9 and 11,
    // ending on B.
    names.push_back(rotated[static_cast<size_t>(((position % 12) + 12) % 12)]);
  }
  return Value(std::move(names));
}

Value PitchTables::get_blue_note(const Value& names) {
  // For Blues from C the names are C, D#, F, F#, G, A#, so index 3 is F#.
  if (names.is_list() && names.size() > 5) return names[3];
  return Value();
}

}  // namespace tavrin::app
