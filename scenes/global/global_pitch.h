#pragma once

// The part of `global` that holds the pitch tables, the tuning map the playing screens read, and
// the note-name and scale tables of the scale guide.

#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace tavrin::app {

class PitchTables {
 public:
  // Tuning indexes the neck can show: at most an octave down or up from standard ("12").
  static constexpr int MIN_TUNING_INDEX = 0;
  static constexpr int MAX_TUNING_INDEX = 24;
  static constexpr int STANDARD_TUNING_INDEX = 12;
  // A capo on fret 1..12 raises every open string; 0 is none.
  static constexpr int MAX_CAPO = 12;

  PitchTables();

  // String key "s1".."s6" -> row "0".."50" -> {"name", "tone"}.
  const Value all_pitch_data;
  // "s1".."s6" -> {"os_st", "0".."24"} pitch offsets of the current tuning.
  Value current_pitch_library;
  const double open_senar_pitch = 1.0;

  static Value build_all_pitch_data();
  // Fills the tuning map of string 1..6 for a tuning index of 0..24 and a capo of 0..12. On the
  // neck a fret behind the capo sounds the capo's note; `shapes_over_capo` (the chord pad) moves
  // every fret up by the capo instead, so a chord shape sounds as played above it.
  void tune_string(int senar, int tuning_index, int capo = 0, bool shapes_over_capo = false);
  // The row of all_pitch_data that fret 0..25 of string 1..6 sounds under the current map.
  int sounding_row(int senar, int fret) const;
  // "F#/Gb : 3" -> "F#"; and -> "F#3".
  static std::string note_name_alone(std::string_view stored_name);
  static std::string note_name_with_octave(std::string_view stored_name);

  const Value all_12_note_name_library;
  const Value all_scale_formulas;
  static Value build_note_name_library();
  static Value build_scale_formulas();
  // The scale's note names, root first; an empty list for a root that is not one of the twelve.
  Value scale_formula_to_fret_name(std::string_view root, const Value& steps) const;
  // The fourth name of a list of more than five names (the blues scale's flattened fifth), else
  // null.
  static Value get_blue_note(const Value& names);

 private:
  int sounding_rows_[6][26] = {};
};

}  // namespace tavrin::app
