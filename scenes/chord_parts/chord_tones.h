#pragma once

// What a chord record's frets make of each string: the pitch scale it sounds at and the note
// name it shows, read from the pitch tables the pad has built for standard tuning.

#include <string>
#include <vector>

namespace tavrin::app {

class Global;

struct ChordTone {
  enum class Kind { Fretted, Open, Muted };
  Kind kind = Kind::Muted;
  double pitch = 1.0;
  std::string note_name = "X";
};

// The highest fret the tuning map reaches.
inline constexpr int MAX_CHORD_FRET = 25;

// String 1 (highest) to 6 (lowest); `frets` holds the record's relative frets, string 6 first.
// A fret beyond the tuning map's reach is left unplayed rather than sounding a wrong note.
ChordTone chord_tone(const Global& g, int nomor_senar, const std::vector<int>& frets,
                     int base_fret);

}  // namespace tavrin::app
