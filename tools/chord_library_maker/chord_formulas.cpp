/*
 * Turns a root and a suffix into bit sets of pitch classes. A suffix with a slash is built
 * directly as a major or minor triad over a named bass, while the others must match a row of the
 * formula table exactly. Both paths use transposed() to move intervals to the root and fold them
 * into one octave.
 */
#include "tools/chord_library_maker/chord_formulas.h"

#include <array>
#include <initializer_list>
#include <string>

namespace chord_maker {

namespace {

// Interval names in semitones from the root.
enum Interval : int {
  // Names with equal values are the same pitch class once folded into an octave: s9 and m3 are
  // both 3, so the resulting sets cannot tell them apart.
  R = 0,
  b9 = 1,
  n9 = 2,
  m3 = 3,
  s9 = 3,
  M3 = 4,
  n11 = 5,
  b5 = 6,
  s11 = 6,
  P5 = 7,
  s5 = 8,
  n6 = 9,
  n13 = 9,
  bb7 = 9,
  b7 = 10,
  M7 = 11
};

// The lists only refer to their elements, which live as long as the static table they are
// initialised in.
struct Formula {
  std::string_view suffix;
  std::initializer_list<int> required;
  std::initializer_list<int> optional;
  std::initializer_list<int> one_of;
};

// R 1 is always required; optional tones may be left out; "alt" needs at least one altered tone.
const Formula FORMULAS[] = {
    {"major", {M3, P5}, {}, {}},
    {"minor", {m3, P5}, {}, {}},
    {"dim", {m3, b5}, {}, {}},
    {"dim7", {m3, b5, bb7}, {}, {}},
    {"sus2", {n9, P5}, {}, {}},
    {"sus4", {n11, P5}, {}, {}},
    {"aug", {M3, s5}, {}, {}},
    {"7sus4", {n11, b7}, {P5}, {}},
    {"7sg", {n9, b7}, {P5}, {}},
    {"alt", {M3, b7}, {}, {b5, s5, b9, s9}},
    {"6", {M3, n6}, {P5}, {}},
    {"69", {M3, n6, n9}, {P5}, {}},
    {"7", {M3, b7}, {P5}, {}},
    {"7b5", {M3, b5, b7}, {}, {}},
    {"aug7", {M3, s5, b7}, {}, {}},
    {"9", {M3, b7, n9}, {P5}, {}},
    {"9b5", {M3, b5, b7, n9}, {}, {}},
    {"aug9", {M3, s5, b7, n9}, {}, {}},
    {"7b9", {M3, b7, b9}, {P5}, {}},
    {"7#9", {M3, b7, s9}, {P5}, {}},
    {"11", {b7, n11}, {M3, P5, n9}, {}},
    {"9#11", {M3, b7, n9, s11}, {P5}, {}},
    {"13", {M3, b7, n13}, {P5, n9}, {}},
    {"maj7", {M3, M7}, {P5}, {}},
    {"maj7b5", {M3, b5, M7}, {}, {}},
    {"maj7#5", {M3, s5, M7}, {}, {}},
    {"maj9", {M3, M7, n9}, {P5}, {}},
    {"maj11", {M7, n11}, {M3, P5, n9}, {}},
    {"maj13", {M3, M7, n13}, {P5, n9}, {}},
    {"m6", {m3, n6}, {P5}, {}},
    {"m69", {m3, n6, n9}, {P5}, {}},
    {"m7", {m3, b7}, {P5}, {}},
    {"m7b5", {m3, b5, b7}, {}, {}},
    {"m9", {m3, b7, n9}, {P5}, {}},
    {"m11", {m3, b7, n11}, {P5, n9}, {}},
    {"mmaj7", {m3, M7}, {P5}, {}},
    {"mmaj7b5", {m3, b5, M7}, {}, {}},
    {"mmaj9", {m3, M7, n9}, {P5}, {}},
    {"mmaj11", {m3, M7, n11}, {P5, n9}, {}},
    {"add9", {M3, n9}, {P5}, {}},
    {"madd9", {m3, n9}, {P5}, {}},
};

// Bass note names of the slash chords ("/F#", "m/G#").
constexpr std::array<std::string_view, 17> NOTE_NAMES = {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "Bb", "B", "Db", "Eb", "Gb", "Ab", "A#"};
// Parallel to NOTE_NAMES by index. The last five are second spellings: "Db" at index 12 gives 1,
// as "C#" does at index 1.
constexpr std::array<int, 17> NOTE_PITCHES = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 3, 6, 8, 10};

// Root 9 with {4, 7} gives 13 % 12 = 1 and 16 % 12 = 4, so the set is 0x12. A sum below zero would
// make the shift count negative, so root must be a pitch class from 0 up.
PitchSet transposed(int root, std::initializer_list<int> intervals) {
  PitchSet set = 0;
  for (int i : intervals) set |= static_cast<PitchSet>(1u << ((root + i) % 12));
  return set;
}

}  // namespace

std::optional<ChordTones> chord_tones(int root, std::string_view suffix) {
  ChordTones tones;
  tones.root = root;
  const size_t slash = suffix.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view quality = suffix.substr(0, slash);
    const std::string_view bass = suffix.substr(slash + 1);
    if (quality != "" && quality != "m") return std::nullopt;
    int bass_pc = -1;
    for (size_t i = 0; i < NOTE_NAMES.size(); ++i) {
      if (NOTE_NAMES[i] == bass) bass_pc = NOTE_PITCHES[i];
    }
    if (bass_pc < 0) return std::nullopt;
    // The triad over the bass; its fifth may be left out.
    tones.required = transposed(root, {R, quality == "m" ? m3 : M3});
    // The bass is allowed but not in required; its duty to sound lowest is carried by tones.bass.
    // For root 0 and "/F#", required is {0, 4} and allowed is {0, 4, 6, 7}.
    tones.allowed = tones.required | transposed(root, {P5}) | static_cast<PitchSet>(1u << bass_pc);
    tones.bass = bass_pc;
    return tones;
  }
  for (const Formula& f : FORMULAS) {
    if (f.suffix != suffix) continue;
    tones.required = transposed(root, {R}) | transposed(root, f.required);
    tones.one_of = transposed(root, f.one_of);
    // The one_of tones must be in allowed too, or picking one would break the chord. "alt" on root
    // 0 requires {0, 4, 10}, and allowed adds {1, 3, 6, 8}.
    tones.allowed = tones.required | transposed(root, f.optional) | tones.one_of;
    return tones;
  }
  return std::nullopt;
}

}  // namespace chord_maker
