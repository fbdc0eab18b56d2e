#pragma once

// Chord types as sets of pitch classes: which tones must sound, which may, and the bass note a
// slash chord puts under its triad.

#include <cstdint>
#include <optional>
#include <string_view>

namespace chord_maker {

// Bit p set: pitch class p (0 = C ... 11 = B).
using PitchSet = uint16_t;

struct ChordTones {
  int root = 0;           // pitch class of the root
  PitchSet required = 0;  // every one of these sounds
  PitchSet allowed = 0;   // nothing outside these sounds (required ones included)
  PitchSet one_of = 0;    // when not empty, at least one of these sounds (the altered tones)
  int bass = -1;          // slash chords: the pitch class that must be lowest
};

// The tones of a chord with this root (pitch class) and suffix; nullopt for an unknown suffix.
std::optional<ChordTones> chord_tones(int root, std::string_view suffix);

inline bool has(PitchSet set, int pitch_class) {
  return (set >> pitch_class) & 1u;
}

}  // namespace chord_maker
