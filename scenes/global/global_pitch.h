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

  PitchTables();

  // String key "s1".."s6" -> row "0".."50" -> {"name", "tone"}.
  const Value all_pitch_data;
  // "s1".."s6" -> {"os_st", "0".."24"} pitch offsets of the current tuning.
  Value current_pitch_library;
  const double open_senar_pitch = 1.0;

  static Value build_all_pitch_data();
  // Fills the tuning map of string 1..6 for a tuning index of 0..24.
  void tune_string(int senar, int tuning_index);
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
};

}  // namespace tavrin::app
