/*
 * Builds a table of semitone rows for each of the six strings and maps frets onto it. The tuning
 * index picks the row of a string's open note, fret and capo count upward from there, and
 * tune_string copies the tones it reaches into current_pitch_library and their row numbers into
 * sounding_rows_, so the two stay in step. generate_current_tunning reloads the settings before it
 * retunes the strings. The remaining functions turn stored row names into display names and step
 * lists into scale note names.
 */
#include "scenes/global/global_pitch.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "scenes/global/global.h"

namespace tavrin::app {

namespace {

constexpr int PITCH_ROWS = 51;
constexpr int FRET_KEYS = 25;  // "0".."24": frets 1 to 25

constexpr const char* STORED_NOTE_NAMES[12] = {"C",     "C#/Db", "D",     "D#/Eb", "E",     "F",
                                               "F#/Gb", "G",     "G#/Ab", "A",     "A#/Bb", "B"};

// Each string's open note in standard tuning, as semitones above C0 (scientific octaves):
// E4, B3, G3, D3, A2, E2 for strings 1 to 6.
constexpr int OPEN_NOTE_SEMITONES[6] = {4 * 12 + 4, 3 * 12 + 11, 3 * 12 + 7,
                                        3 * 12 + 2, 2 * 12 + 9,  2 * 12 + 4};

// Percent above the open note for a row (i - 12 semitones), rounded to the nearest thousandth.
double row_tone(int row) {
  // Row 12 gives 0, row 24 an octave up gives 100, and row 0 an octave down gives -50.
  const double percent = 100.0 * (std::exp2((row - 12) / 12.0) - 1.0);
  return std::round(percent * 1000.0) / 1000.0;
}

std::string row_name(int senar, int row) {
  // Row 0 of string 6 is 28 - 12 = 16, named "E : 1". That is the lowest value reached, so the
  // remainder and division below never see a negative number.
  const int semitone = OPEN_NOTE_SEMITONES[senar - 1] + row - 12;
  std::string name = STORED_NOTE_NAMES[semitone % 12];
  name += " : ";
  name += std::to_string(semitone / 12);
  return name;
}

// A tuning index stored as text ("12"), or as a number by an older or hand-made document.
std::optional<int> read_index(const Value& v) {
  if (v.is_number()) {
    const double d = v.as_number();
    // NaN and infinity must go first: clamp would let NaN through, and converting it to int is
    // undefined.
    if (!std::isfinite(d)) return std::nullopt;
    // The fraction is dropped before the clamp, so 12.9 reads as 12, and the clamp keeps the cast
    // within int.
    return static_cast<int>(std::clamp(std::trunc(d), -1e6, 1e6));
  }
  if (!v.is_text()) return std::nullopt;
  const std::string& s = v.as_text();
  size_t used = 0;
  try {
    const long n = std::stol(s, &used);
    // Text with anything after the number, such as "12a", is refused whole instead of being read
    // as 12.
    if (used != s.size()) return std::nullopt;
    return static_cast<int>(std::clamp(n, -1000000L, 1000000L));
  } catch (...) {
    // stol throws on empty or non-numeric text and on a number too big for long; each case counts
    // as no index.
    return std::nullopt;
  }
}

// "s1".."s6".
std::string senar_key(int senar) {
  std::string key = std::to_string(senar);
  key.insert(0, 1, 's');
  return key;
}

}  // namespace

PitchTables::PitchTables()
    : all_pitch_data(build_all_pitch_data()),
      current_pitch_library(Dict{{"s1", Dict{}},
                                 {"s2", Dict{}},
                                 {"s3", Dict{}},
                                 {"s4", Dict{}},
                                 {"s5", Dict{}},
                                 {"s6", Dict{}}}),
      all_12_note_name_library(build_note_name_library()),
      all_scale_formulas(build_scale_formulas()) {
  // The rows start at standard tuning without a capo, while the tone maps stay empty until
  // tune_string fills them.
  for (int senar = 1; senar <= 6; ++senar)
    for (int fret = 0; fret <= FRET_KEYS; ++fret)
      sounding_rows_[senar - 1][fret] = STANDARD_TUNING_INDEX + fret;
}

Value PitchTables::build_all_pitch_data() {
  Dict table;
  for (int senar = 1; senar <= 6; ++senar) {
    Dict rows;
    for (int row = 0; row < PITCH_ROWS; ++row) {
      rows.set(std::to_string(row), Dict{{"name", row_name(senar, row)}, {"tone", row_tone(row)}});
    }
    table.set(senar_key(senar), std::move(rows));
  }
  return Value(std::move(table));
}

int Global::tuning_index(int senar) const {
  const Value& stored = appdata.get({"settings", "tunning", senar_key(senar)});
  // A missing or unreadable setting means standard tuning, but a readable one out of range goes to
  // the nearest limit: "30" becomes 24.
  const int t = read_index(stored).value_or(STANDARD_TUNING_INDEX);
  return std::clamp(t, MIN_TUNING_INDEX, MAX_TUNING_INDEX);
}

int Global::capo() const {
  const Value& stored = appdata.get({"settings", "capo"});
  return std::clamp(read_index(stored).value_or(0), 0, MAX_CAPO);
}

void PitchTables::tune_string(int senar, int tuning_index, int capo, bool shapes_over_capo) {
  if (senar < 1 || senar > 6) return;
  const std::string key = senar_key(senar);
  const Value& rows = all_pitch_data[key];
  Value& map = current_pitch_library[key];
  int* sounding = sounding_rows_[senar - 1];
  for (int fret = 0; fret <= FRET_KEYS; ++fret) {
    // With tuning index 12 and capo 3, fret 1 lands on row 15 on the neck (the capo's note) but on
    // row 16 when shapes move over the capo.
    const int row = tuning_index + (shapes_over_capo ? fret + capo : std::max(fret, capo));
    // The largest inputs add up to 24 + 25 + 12 = 61, past the last row, so high frets then share
    // row 50.
    sounding[fret] = std::min(row, PITCH_ROWS - 1);
  }
  map["os_st"] = rows[std::to_string(sounding[0])]["tone"];
  // Key and fret differ by one here: key "0" holds fret 1 and key "24" fret 25, since the open
  // string has its own key, "os_st".
  for (int k = 0; k < FRET_KEYS; ++k) map[std::to_string(k)] = rows[std::to_string(sounding[k + 1])]["tone"];
}

int PitchTables::sounding_row(int senar, int fret) const {
  if (senar < 1 || senar > 6) return STANDARD_TUNING_INDEX;
  return sounding_rows_[senar - 1][std::clamp(fret, 0, FRET_KEYS)];
}

void Global::generate_current_tunning(bool chord_mode) {
  // The load comes first because capo and tuning_index both read appdata. Chord mode ignores the
  // stored tunings but still applies the capo.
  load_appdata();
  const int c = capo();
  for (int senar = 1; senar <= 6; ++senar)
    tune_string(senar, chord_mode ? STANDARD_TUNING_INDEX : tuning_index(senar), c, chord_mode);
}

std::string PitchTables::note_name_alone(std::string_view stored_name) {
  // Cutting at the slash also drops the octave of "F#/Gb : 3"; a name without a slash, such as "E
  // : 4", is shortened by the second cut.
  std::string_view s = stored_name.substr(0, stored_name.find('/'));
  return std::string(s.substr(0, s.find(" : ")));
}

std::string PitchTables::note_name_with_octave(std::string_view stored_name) {
  // The octave is looked up in the full stored name, because note_name_alone has already lost it.
  const size_t colon = stored_name.find(" : ");
  if (colon == std::string_view::npos) return note_name_alone(stored_name);
  std::string name = note_name_alone(stored_name);
  name += stored_name.substr(colon + 3);
  return name;
}

// The scale tables: note names from each root, the scale formulas, and the blue notes.
namespace {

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
    // Entry k is the note k semitones above the root: for root A (9), k = 3 wraps round to C.
    for (int k = 0; k < 12; ++k) rotated.emplace_back(NOTE_NAMES[(root + k) % 12]);
    library.set(NOTE_NAMES[root], Value(std::move(rotated)));
  }
  return Value(std::move(library));
}

Value PitchTables::build_scale_formulas() {
  // Each list leaves out the closing step back to the root, so six steps make seven names. Major
  // adds up to 5.5 whole tones, one semitone short of the octave.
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
  if (!rotated.is_list()) return Value(List{});
  List names{Value(root)};
  long position = 0;
  for (const Value& step : formula.as_list()) {
    // Steps are whole tones: twice a step is semitones. Wrapping keeps odd lists in the octave.
    position += std::lround(2.0 * step.as_number());
    // The index is the distance from the root. Blues from A passes 3, 5, 6, 7 and 10, giving A, C,
    // D, D#, E, G.
    names.push_back(rotated[static_cast<size_t>(((position % 12) + 12) % 12)]);
  }
  return Value(std::move(names));
}

Value PitchTables::get_blue_note(const Value& names) {
  // Only the length is tested, so the five names of a pentatonic scale give null while a
  // seven-name scale gives its fourth name.
  if (names.is_list() && names.size() > 5) return names[3];
  return Value();
}

}  // namespace tavrin::app
