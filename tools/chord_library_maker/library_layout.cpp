/*
 * Builds the table that drives the library: for each key its names, pitch class and ordered chord
 * types. A shared list of 40 suffixes is copied for each key, and some keys append chords of their
 * own. The table and the header list are built on first call and handed out by reference, so
 * callers share one copy.
 */
#include "tools/chord_library_maker/library_layout.h"

namespace chord_maker {

namespace {

const std::vector<std::string> COMMON_SUFFIXES = {
    "major", "minor", "dim",  "dim7",   "sus2",   "sus4",    "7sus4", "alt",    "aug",  "6",
    "69",    "7",     "7b5",  "aug7",   "9",      "9b5",     "aug9",  "7b9",    "7#9",  "11",
    "9#11",  "13",    "maj7", "maj7b5", "maj7#5", "maj9",    "maj11", "maj13",  "m6",   "m7",
    "m7b5",  "m9",    "m69",  "m11",    "mmaj7",  "mmaj7b5", "mmaj9", "mmaj11", "add9", "madd9"};

std::vector<std::string> common_plus(std::vector<std::string> extra) {
  std::vector<std::string> list = COMMON_SUFFIXES;
  list.insert(list.end(), extra.begin(), extra.end());
  return list;
}

// Row order is the order in which main voices and writes the keys. The third value counts
// semitones up from C = 0.
std::vector<KeyLayout> make_layout() {
  std::vector<std::string> c = common_plus({"/E", "/F", "/G"});
  // C also has the seventh with suspended second, listed after "7b5".
  for (size_t i = 0; i < c.size(); ++i) {
    // Here "7b5" is at index 12, so "7sg" lands at 13 and C ends with 40 + 3 + 1 = 44 entries.
    if (c[i] == "7b5") {
      c.insert(c.begin() + static_cast<long>(i) + 1, "7sg");
      break;
    }
  }
  return {
      {"C", "C", 0, c},
      {"Csharp", "C#", 1, COMMON_SUFFIXES},
      {"D", "D", 2, common_plus({"/F#", "/A", "/Bb", "/B", "/C"})},
      {"Eb", "Eb", 3, COMMON_SUFFIXES},
      {"E", "E", 4,
       common_plus({"/B", "m/B", "/C#", "m/C#", "/D", "m/D", "/D#", "m/D#", "/F", "/F#", "/G",
                    "/G#", "m/F", "m/F#", "m/G", "m/G#"})},
      {"F", "F", 5, common_plus({"/C", "/D", "/D#", "/E", "/G", "/A", "m/C"})},
      {"Fsharp", "F#", 6, COMMON_SUFFIXES},
      {"G", "G", 7, common_plus({"/F#", "/B", "/D", "/E", "/F"})},
      {"Ab", "Ab", 8, COMMON_SUFFIXES},
      {"A", "A", 9,
       common_plus(
           {"/C#", "/E", "/F", "/F#", "/G", "/G#", "m/C", "m/E", "m/F", "m/F#", "m/G", "m/G#"})},
      {"Bb", "Bb", 10, COMMON_SUFFIXES},
      {"B", "B", 11, COMMON_SUFFIXES},
  };
}

}  // namespace

const std::vector<KeyLayout>& library_layout() {
  static const std::vector<KeyLayout> layout = make_layout();
  return layout;
}

// Kept apart from the per-key lists and ordered differently, so a suffix added to a key does not
// show up here by itself.
const std::vector<std::string>& header_suffixes() {
  static const std::vector<std::string> list = {
      "major",   "minor", "dim",    "dim7", "sus2",  "sus4", "7sus4",  "7sg",    "alt",
      "aug",     "6",     "69",     "7",    "7b5",   "aug7", "9",      "9b5",    "aug9",
      "7b9",     "7#9",   "11",     "9#11", "13",    "maj7", "maj7b5", "maj7#5", "maj9",
      "maj11",   "maj13", "m6",     "m69",  "m7",    "m7b5", "m9",     "m11",    "mmaj7",
      "mmaj7b5", "mmaj9", "mmaj11", "add9", "madd9", "/E",   "/F",     "/F#",    "/G",
      "/G#",     "/A",    "/Bb",    "/B",   "/C",    "/C#",  "m/B",    "m/C",    "m/C#",
      "/D",      "m/D",   "/D#",    "m/D#", "m/E",   "m/F",  "m/F#",   "m/G",    "m/G#"};
  return list;
}

// Compares the name under "chords". The result is an upper limit: choose_positions returns fewer
// when it has fewer voicings.
int positions_wanted(const std::string& chords_key, const std::string& suffix) {
  if ((chords_key == "C" && suffix == "9") || (chords_key == "E" && suffix == "m7")) return 5;
  return 4;
}

}  // namespace chord_maker
