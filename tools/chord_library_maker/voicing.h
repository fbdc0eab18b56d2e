#pragma once

// One way to play a chord: which string sounds at which fret, and the hand that holds it.
// Arrays run from string 6 (index 0, the lowest) to string 1 (index 5).

#include <array>
#include <cstdint>
#include <vector>

namespace chord_maker {

constexpr int STRINGS = 6;
constexpr std::array<int, STRINGS> OPEN_MIDI = {40, 45, 50, 55, 59, 64};
constexpr int FRETS_ON_CHORD = 4;  // a diagram is four frets tall
constexpr int HIGHEST_FRET = 15;
constexpr int HIGHEST_BASE_FRET = 13;
constexpr int FINGERS = 4;

using StringArray = std::array<int8_t, STRINGS>;

struct Fingering {
  StringArray fingers{};    // 0 on open and unplayed strings, 1 index ... 4 little
  std::vector<int> barres;  // relative frets held by one finger across strings, ascending
  bool capo = false;  // the index holds relative fret 1 from the lowest string played to string 1
  int fingers_used = 0;
  double cost = 0;  // how awkward the hand is; lower is easier
};

struct Voicing {
  StringArray absolute{};  // -1 unplayed, 0 open, else the fret on the neck
  StringArray frets{};     // -1, 0, or relative fret 1..4
  int base_fret = 1;
  Fingering hand;
  double score = 0;  // higher is what a guitarist would rather play
};

// Relative frets and base fret from the frets on the neck: base fret 1 while the shape fits the
// first four frets, else the lowest fretted fret.
void place_on_neck(Voicing& v);

// MIDI notes of the played strings, string 6 first.
std::vector<int> midi_notes(const Voicing& v);

}  // namespace chord_maker
