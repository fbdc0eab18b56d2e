// The library's contents: its keys and entries in order, the positions screens rely on, and the
// lookups, chord records, pad keys and display names built on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "scenes/chord_parts/chord_lib.h"

namespace tavrin::app {
namespace {

using Ints = std::vector<int>;

// Browser spelling of the twelve keys. KEYS, ROOTS and the expected and counts lists below are
// matched by index, so a key added, dropped or moved in one must change in the others too.
const std::vector<std::string> KEYS = {"C",      "Csharp", "D",  "Eb", "E",  "F",
                                       "Fsharp", "G",      "Ab", "A",  "Bb", "B"};
// The same keys as the library's entries spell them: KEYS[1] is "Csharp" where ROOTS[1] is "C#".
// The flat keys are written alike in both.
const std::vector<std::string> ROOTS = {"C",  "C#", "D",  "Eb", "E",  "F",
                                        "F#", "G",  "Ab", "A",  "Bb", "B"};
// The 40 types that the expected lists give to every key, in browser order. Whole vectors are
// compared, so a type moved within this list fails the test just as a missing one does.
const std::vector<std::string> COMMON = {
    "major", "minor", "dim",  "dim7",   "sus2",   "sus4",    "7sus4", "alt",    "aug",  "6",
    "69",    "7",     "7b5",  "aug7",   "9",      "9b5",     "aug9",  "7b9",    "7#9",  "11",
    "9#11",  "13",    "maj7", "maj7b5", "maj7#5", "maj9",    "maj11", "maj13",  "m6",   "m7",
    "m7b5",  "m9",    "m69",  "m11",    "mmaj7",  "mmaj7b5", "mmaj9", "mmaj11", "add9", "madd9"};

// Puts a key's extra types after the common ones, in the order given.
std::vector<std::string> with(std::vector<std::string> extra) {
  std::vector<std::string> list = COMMON;
  list.insert(list.end(), extra.begin(), extra.end());
  return list;
}

TEST(ChordLibrary, KeysAndSuffixesComeInBrowserOrderWithTheirSpellings) {
  EXPECT_EQ(chord_lib_keys(), KEYS);
  std::vector<std::string> c = with({"/E", "/F", "/G"});
  // Position 13 counts from the start of COMMON, where "aug7" stands. A type added earlier in
  // COMMON would shift the place and this number with it. C ends up with 40 + 3 + 1 = 44 types.
  c.insert(c.begin() + 13, "7sg");  // after "7b5"
  const std::vector<std::vector<std::string>> expected = {
      c,
      COMMON,
      with({"/F#", "/A", "/Bb", "/B", "/C"}),
      COMMON,
      with({"/B", "m/B", "/C#", "m/C#", "/D", "m/D", "/D#", "m/D#", "/F", "/F#", "/G", "/G#", "m/F",
            "m/F#", "m/G", "m/G#"}),
      with({"/C", "/D", "/D#", "/E", "/G", "/A", "m/C"}),
      COMMON,
      with({"/F#", "/B", "/D", "/E", "/F"}),
      COMMON,
      with({"/C#", "/E", "/F", "/F#", "/G", "/G#", "m/C", "m/E", "m/F", "m/F#", "m/G", "m/G#"}),
      COMMON,
      COMMON};
  size_t total = 0;
  // These counts are written out rather than taken from COMMON, so a type lost from both COMMON
  // and the library still fails. E, for example, has 40 common types and 16 slash chords, 56 in
  // all.
  const std::vector<size_t> counts = {44, 40, 45, 40, 56, 47, 40, 45, 40, 52, 40, 40};
  for (size_t k = 0; k < KEYS.size(); ++k) {
    EXPECT_EQ(chord_lib_suffixes(KEYS[k]), expected[k]) << KEYS[k];
    EXPECT_EQ(chord_lib_suffixes(KEYS[k]).size(), counts[k]) << KEYS[k];
    total += chord_lib_suffixes(KEYS[k]).size();
  }
  EXPECT_EQ(total, 529u);
  EXPECT_TRUE(chord_lib_suffixes("C#").empty());  // the browser's key is "Csharp"
}

TEST(ChordLibrary, TheDocumentHasTheHeaderAndEntriesOfTheSchema) {
  const Value library = chord_lib_value();
  // The keys are compared as a list, which makes the order of the members part of the schema and
  // not just their presence.
  EXPECT_EQ(library.as_dict().keys(),
            (std::vector<std::string>{"main", "tunings", "keys", "suffixes", "chords"}));
  const Value& main = library["main"];
  EXPECT_EQ(main.as_dict().keys(),
            (std::vector<std::string>{"strings", "fretsOnChord", "name", "numberOfChords"}));
  EXPECT_EQ(main["strings"], Value(6));
  EXPECT_EQ(main["fretsOnChord"], Value(4));
  EXPECT_EQ(main["name"], Value("guitar"));
  EXPECT_EQ(library["tunings"]["standard"], Value(List{"E2", "A2", "D3", "G3", "B3", "E4"}));
  // The header lists the keys by their root spelling, "C#", while the members of "chords" further
  // down go by the browser spelling, "Csharp".
  std::vector<std::string> roots;
  for (const Value& v : library["keys"].as_list()) roots.push_back(v.as_text());
  EXPECT_EQ(roots, ROOTS);
  std::vector<std::string> suffixes;
  for (const Value& v : library["suffixes"].as_list()) suffixes.push_back(v.as_text());
  // 63 is the 40 common types, "7sg" and 22 different slash types. The set at the end of these
  // checks proves that none is listed twice.
  ASSERT_EQ(suffixes.size(), 63u);
  // The header has an order of its own: "7sg" comes straight before "alt" here, but after "7b5" in
  // C's own list, and "m69" stands nearer the front than in COMMON.
  EXPECT_EQ(suffixes[7], "7sg");
  EXPECT_EQ(suffixes[8], "alt");
  EXPECT_EQ(suffixes[30], "m69");
  EXPECT_EQ(suffixes.back(), "m/G#");
  EXPECT_EQ(std::set<std::string>(suffixes.begin(), suffixes.end()).size(), 63u);

  EXPECT_EQ(library["chords"].as_dict().keys(), KEYS);
  int64_t positions = 0;
  for (size_t k = 0; k < KEYS.size(); ++k) {
    for (const Value& entry : library["chords"][KEYS[k]].as_list()) {
      EXPECT_EQ(entry.as_dict().keys(), (std::vector<std::string>{"key", "suffix", "positions"}));
      // An entry filed under "Csharp" names its key "C#", so code that reads entries can't use
      // this text to look up "chords" again.
      EXPECT_EQ(entry["key"].as_text(), ROOTS[k]);
      EXPECT_TRUE(std::count(suffixes.begin(), suffixes.end(), entry["suffix"].as_text()))
          << entry["suffix"].as_text();
      for (const Value& p : entry["positions"].as_list()) {
        // A position comes in two shapes, with "capo" between "barres" and "midi" or without it at
        // all.
        const auto keys = p.as_dict().keys();
        const std::vector<std::string> with_capo = {"frets",  "fingers", "baseFret",
                                                    "barres", "capo",    "midi"};
        const std::vector<std::string> without = {"frets", "fingers", "baseFret", "barres", "midi"};
        EXPECT_TRUE(keys == with_capo || keys == without);
        ++positions;
      }
    }
  }
  // The header's number counts positions, not entries: 529 entries of four positions, plus one
  // more for each of the two that have five, make 2118.
  EXPECT_EQ(main["numberOfChords"], Value(positions));
}

TEST(ChordLibrary, EachEntryHasFourDistinctPositionsUpTheNeck) {
  for (const std::string& key : KEYS) {
    for (const std::string& suffix : chord_lib_suffixes(key)) {
      const auto positions = chord_lib_positions(key, suffix);
      const bool rich = (key == "C" && suffix == "9") || (key == "E" && suffix == "m7");
      // C 9 and E m7 are the two entries with a fifth position.
      EXPECT_EQ(positions.size(), rich ? 5u : 4u) << key << " " << suffix;
      for (size_t i = 0; i < positions.size(); ++i) {
        for (size_t j = i + 1; j < positions.size(); ++j) {
          // Two positions are the same only when both the frets and the base fret agree. The same
          // shape moved up the neck is a position of its own.
          EXPECT_FALSE(positions[i].frets == positions[j].frets &&
                       positions[i].base_fret == positions[j].base_fret)
              << key << " " << suffix << " positions " << i + 1 << " and " << j + 1;
        }
        if (i > 0) {
          // Equal base fets are allowed, since several voicings can sit at one place on the neck,
          // as C sus2 shows below.
          EXPECT_LE(positions[i - 1].base_fret, positions[i].base_fret) << key << " " << suffix;
        }
      }
    }
  }
}

// One expected position. Frets and fingers run from the low E string to the high one; -1 is an
// unplayed string, 0 an open one, and other frets count from base_fret, which is itself 1. Midi
// lists the sounding strings alone, so it can be shorter than six.
struct Quoted {
  std::string key, suffix;
  size_t number;  // 1 = first position
  Ints frets, fingers;
  int base_fret;
  Ints barres;
  bool capo;
  Ints midi;
};

TEST(ChordLibrary, QuotedPositionsComeOutAsQuoted) {
  // clang-format off
  const std::vector<Quoted> rows = {
      {"C", "major", 1, {-1, 3, 2, 0, 1, 0}, {0, 3, 2, 0, 1, 0}, 1, {}, false, {48, 52, 55, 60, 64}},
      {"C", "major", 2, {1, 1, 3, 3, 3, 1}, {1, 1, 2, 3, 4, 1}, 3, {1}, true, {43, 48, 55, 60, 64, 67}},
      {"C", "major", 3, {-1, -1, 1, 1, 1, 4}, {0, 0, 1, 1, 1, 4}, 5, {1}, false, {55, 60, 64, 72}},
      {"C", "major", 4, {1, 3, 3, 2, 1, 1}, {1, 3, 4, 2, 1, 1}, 8, {1}, true, {48, 55, 60, 64, 67, 72}},
      {"C", "/E", 1, {0, 3, 2, 0, 1, 0}, {0, 3, 2, 0, 1, 0}, 1, {}, false, {40, 48, 52, 55, 60, 64}},
      // The chords a new chord pad starts with are the first voicings of their entries.
      {"F", "major", 1, {1, 3, 3, 2, 1, 1}, {1, 3, 4, 2, 1, 1}, 1, {1}, true, {41, 48, 53, 57, 60, 65}},
      {"D", "minor", 1, {-1, -1, 0, 2, 3, 1}, {0, 0, 0, 2, 3, 1}, 1, {}, false, {50, 57, 62, 65}},
      {"G", "major", 1, {3, 2, 0, 0, 0, 3}, {2, 1, 0, 0, 0, 3}, 1, {}, false, {43, 47, 50, 55, 59, 67}},
  };
  // clang-format on
  for (const Quoted& q : rows) {
    const auto positions = chord_lib_positions(q.key, q.suffix);
    // Ends the test before an entry with too few positions is indexed past its end.
    ASSERT_GE(positions.size(), q.number);
    const ChordPosition& p = positions[q.number - 1];
    const std::string where = q.key + " " + q.suffix + " " + std::to_string(q.number);
    EXPECT_EQ(Ints(p.frets.begin(), p.frets.end()), q.frets) << where;
    EXPECT_EQ(Ints(p.fingers.begin(), p.fingers.end()), q.fingers) << where;
    EXPECT_EQ(p.base_fret, q.base_fret) << where;
    EXPECT_EQ(p.barres, q.barres) << where;
    EXPECT_EQ(p.capo, q.capo) << where;
    // The notes follow from frets and base fret. In C major's second position the low E string has
    // relative fret 1 at base 3, which is fret 1 + 3 - 1 = 3, so 40 + 3 = 43; the A string gives
    // 45 + 3 = 48.
    EXPECT_EQ(chord_position_midi(p), q.midi) << where;
  }

  // E minor's second position lets the low E ring open above a hand at fret 2.
  const ChordPosition e_minor = chord_lib_positions("E", "minor").at(1);
  // A 0 stays an open string whatever the base fret is, while the other numbers move with it: at
  // base 2 these are frets 0, 2, 2, 4, 5 and 3. That is why the lowest note below is still 40.
  EXPECT_EQ(Ints(e_minor.frets.begin(), e_minor.frets.end()), (Ints{0, 1, 1, 3, 4, 2}));
  EXPECT_EQ(e_minor.base_fret, 2);
  EXPECT_EQ(chord_position_midi(e_minor).front(), 40);

  // F-sharp major starts with the full barre at fret 2, still drawn from the nut.
  const ChordPosition f_sharp = chord_lib_positions("Fsharp", "major").at(0);
  // The highest fret is 4, so the shape fits in the four frets from the nut and its numbers are
  // real fret numbers, with the barre at 2 rather than 1.
  EXPECT_EQ(Ints(f_sharp.frets.begin(), f_sharp.frets.end()), (Ints{2, 4, 4, 3, 2, 2}));
  EXPECT_EQ(f_sharp.base_fret, 1);
  for (int s = 0; s < 6; ++s) {
    // The index finger must lie on the two highest strings and the lowest and on no others. The
    // index s counts up from the low string, so 6 - s gives the guitarist's string number.
    EXPECT_EQ(f_sharp.fingers[s] == 1, s == 0 || s == 4 || s == 5) << "string " << 6 - s;
  }

  int sus2_at_nut = 0;
  for (const auto& p : chord_lib_positions("C", "sus2")) sus2_at_nut += p.base_fret == 1;
  // At least two voicings share base fret 1, which the pad key test further down depends on.
  EXPECT_GE(sus2_at_nut, 2);
}

TEST(ChordLibrary, TheStandardOpenShapesComeFirst) {
  const std::vector<std::tuple<std::string, std::string, Ints>> shapes = {
      {"C", "major", {-1, 3, 2, 0, 1, 0}},  {"A", "major", {-1, 0, 2, 2, 2, 0}},
      {"G", "major", {3, 2, 0, 0, 0, 3}},   {"E", "major", {0, 2, 2, 1, 0, 0}},
      {"D", "major", {-1, -1, 0, 2, 3, 2}}, {"A", "minor", {-1, 0, 2, 2, 1, 0}},
      {"E", "minor", {0, 2, 2, 0, 0, 0}},   {"D", "minor", {-1, -1, 0, 2, 3, 1}},
      {"C", "7", {-1, 3, 2, 3, 1, 0}},      {"A", "7", {-1, 0, 2, 0, 2, 0}},
      {"G", "7", {3, 2, 0, 0, 0, 1}},       {"E", "7", {0, 2, 0, 1, 0, 0}},
      {"D", "7", {-1, -1, 0, 2, 1, 2}},
  };
  for (const auto& [key, suffix, frets] : shapes) {
    const ChordPosition first = chord_lib_positions(key, suffix).at(0);
    EXPECT_EQ(Ints(first.frets.begin(), first.frets.end()), frets) << key << " " << suffix;
    // With base fret 1 the relative frets above are the real ones, so this check is what makes the
    // shapes open chords at the nut.
    EXPECT_EQ(first.base_fret, 1) << key << " " << suffix;
  }
}

TEST(ChordLibrary, LookupsOfUnknownChordsFindNothing) {
  // An unknown type, an unknown key and a type that belongs to another key all give an empty list,
  // so callers must check before they take the first position.
  EXPECT_TRUE(chord_lib_positions("C", "13sus").empty());
  EXPECT_TRUE(chord_lib_positions("H", "major").empty());
  EXPECT_TRUE(chord_lib_positions("Csharp", "/E").empty());  // slash chords only where listed
  EXPECT_EQ(chord_lib_positions("E", "m/G#").size(), 4u);
}

TEST(ChordRecord, APositionBecomesTheStoredRecord) {
  const auto c_major = chord_lib_positions("C", "major");
  // The stored record differs from the library's document: the member is "base_fret" instead of
  // "baseFret", the midi notes are left out, and "capo" is written even when it is false.
  const Value barre = chord_record("C", "major", c_major.at(1));
  EXPECT_EQ(barre, Value(Dict{{"key", "C"},
                              {"suffix", "major"},
                              {"frets", List{1, 1, 3, 3, 3, 1}},
                              {"fingers", List{1, 1, 2, 3, 4, 1}},
                              {"base_fret", 3},
                              {"barres", List{1}},
                              {"capo", true}}));
  EXPECT_EQ(barre.as_dict().keys(), (std::vector<std::string>{"key", "suffix", "frets", "fingers",
                                                              "base_fret", "barres", "capo"}));
  // Without a capo the record still says so.
  const Value open = chord_record("C", "major", c_major.at(0));
  EXPECT_EQ(open["capo"], Value(false));
  EXPECT_EQ(open["barres"], Value(List{}));

  // Here pad_key is a beginning, not always the whole key. The row for Fsharp m7 stops at the
  // underscore and so leaves the base fret of the first voicing open.
  struct PadCase {
    std::string key, suffix;
    std::string pad_key, shown;
  };
  const std::vector<PadCase> cases = {
      {"C", "major", "Cmajor_1", "C"},       {"Csharp", "major", "Csharpmajor_1", "C#"},
      {"D", "minor", "Dminor_1", "Dm"},      {"C", "/E", "C/E_1", "C/E"},
      {"Fsharp", "m7", "Fsharpm7_", "F#m7"},
  };
  for (const PadCase& c : cases) {
    const ChordPosition first = chord_lib_positions(c.key, c.suffix).at(0);
    const Value record = chord_record(c.key, c.suffix, first);
    EXPECT_EQ(record["key"], Value(c.key));
    const std::string pad_key = chord_pad_key(record);
    // Searching backwards from position 0 can match nowhere but at the start, so this tests for a
    // prefix. The next check then pins the whole key, base fret included.
    EXPECT_EQ(pad_key.rfind(c.pad_key, 0), 0u) << pad_key;
    EXPECT_EQ(pad_key, c.key + c.suffix + "_" + std::to_string(first.base_fret));
    EXPECT_EQ(chord_display_name(pad_key), c.shown);
  }
}

TEST(ChordRecord, TwoPositionsAtOneBaseFretShareAPadKey) {
  const auto sus2 = chord_lib_positions("C", "sus2");
  std::set<std::string> pad_keys;
  // A set drops repeats, so fewer keys than positions means that at least two positions got the
  // same key. A dictionary under these keys can hold just one of them.
  for (const auto& p : sus2) pad_keys.insert(chord_pad_key(chord_record("C", "sus2", p)));
  EXPECT_LT(pad_keys.size(), sus2.size());
  EXPECT_TRUE(pad_keys.count("Csus2_1"));
}

// The name ends at the first underscore, so "my_riff_2" becomes "my". "sharp" turns into "#",
// "major" is dropped and "minor" becomes "m", but "maj7" stays. A name without an underscore is
// used whole, and an empty one stays empty.
TEST(ChordRecord, DisplayNamesShortenUserNamesToo) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Cmajor_1", "C"},      {"Dminor_1", "Dm"}, {"Csharpmajor_1", "C#"}, {"my_riff_2", "my"},
      {"Fsharpminor", "F#m"}, {"", ""},           {"Bbmaj7_6", "Bbmaj7"},
  };
  for (const auto& [pad_key, shown] : cases) EXPECT_EQ(chord_display_name(pad_key), shown);
}

}  // namespace
}  // namespace tavrin::app
