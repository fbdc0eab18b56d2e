/*
 * Checks the pitch table, the tuning map built from it and the scale names against music theory
 * and pinned values. Tests that only read the tables create the global object without joining it
 * to the tree. The tuning tests go through the file: a helper stores the tuning, saves it, empties
 * the settings in memory and has the map built again. Row numbers link the parts, since a stored
 * tuning index is the table row of the open string and the frets are the 25 rows after it.
 */
#include <cmath>
#include <vector>

#include "platform/core/json.h"
#include "tests/scenes/global/global_fixture.h"

namespace tavrin::app::test {
namespace {

// Names and pitch scales are checked against music, not against the table's own code: an equal-
// tempered semitone is 2^(1/12), and the note names climb the chromatic scale from each open note.

TEST_F(GlobalTest, PitchTableRowsFollowEqualTemperamentOnEveryString) {
  const Global& g = start(false);
  ASSERT_EQ(g.all_pitch_data.size(), 6u);
  for (const char* s : {"s1", "s2", "s3", "s4", "s5", "s6"}) {
    SCOPED_TRACE(s);
    const Value& rows = g.all_pitch_data[s];
    ASSERT_EQ(rows.size(), 51u);
    for (int i = 0; i < 51; ++i) {
      const Value& tone = rows[std::to_string(i)]["tone"];
      ASSERT_TRUE(tone.is_real()) << i;
      // A tone is the change of pitch scale in percent, and row 12 is the open string. Row 24 has
      // tone 100, so the scale is 1 + 100 / 100 = 2 and log2(2) * 12 = 12 semitones, which is 24 -
      // 12. The tolerance leaves room for tones rounded to three decimals.
      const double scale = g.open_senar_pitch + tone.as_number() / 100.0;
      EXPECT_NEAR(std::log2(scale) * 12.0, i - 12, 0.0003) << i;
    }
  }
  struct Row {
    int row;
    double tone;
  };
  // Pins exact values at the ends and around the octaves, which the tolerance above would let
  // drift slightly. Row 13 is one semitone up: 2^(1/12) = 1.05946, so 5.946.
  for (const Row r : std::vector<Row>{{0, -50.0},
                                      {1, -47.027},
                                      {11, -5.613},
                                      {12, 0.0},
                                      {13, 5.946},
                                      {24, 100.0},
                                      {25, 111.893},
                                      {36, 300.0},
                                      {48, 700.0},
                                      {49, 747.57},
                                      {50, 797.97}}) {
    EXPECT_EQ(g.all_pitch_data["s3"][std::to_string(r.row)]["tone"], Value(r.tone)) << r.row;
  }
}

TEST_F(GlobalTest, PitchTableNamesTheNotesWithScientificOctaves) {
  const Global& g = start(false);
  struct Case {
    const char* senar;
    const char* row0;
    const char* row12;
    const char* row50;
  };
  // Row 0 is an octave below the open string and row 50 is 38 semitones above it. For s1 that is
  // three octaves and two semitones over E4, which is F#7.
  const std::vector<Case> cases = {
      {"s1", "E : 3", "E : 4", "F#/Gb : 7"}, {"s2", "B : 2", "B : 3", "C#/Db : 7"},
      {"s3", "G : 2", "G : 3", "A : 6"},     {"s4", "D : 2", "D : 3", "E : 6"},
      {"s5", "A : 1", "A : 2", "B : 5"},     {"s6", "E : 1", "E : 2", "F#/Gb : 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.senar);
    EXPECT_EQ(g.all_pitch_data[c.senar]["0"]["name"], Value(c.row0));
    EXPECT_EQ(g.all_pitch_data[c.senar]["12"]["name"], Value(c.row12));
    EXPECT_EQ(g.all_pitch_data[c.senar]["50"]["name"], Value(c.row50));
  }
  // The octave number rises at C: B then C one row later.
  EXPECT_EQ(g.all_pitch_data["s2"]["12"]["name"], Value("B : 3"));
  EXPECT_EQ(g.all_pitch_data["s2"]["13"]["name"], Value("C : 4"));
  // Of a note with two names only the sharp one before the slash is kept.
  EXPECT_EQ(Global::note_name_alone("F#/Gb : 3"), "F#");
  EXPECT_EQ(Global::note_name_alone("E : 3"), "E");
  EXPECT_EQ(Global::note_name_with_octave("F#/Gb : 3"), "F#3");
  EXPECT_EQ(Global::note_name_with_octave("E : 3"), "E3");
}

// Stores a tuning and builds the map as the guitar screen does: from the file.
const Value& tuned(Global& g, const Dict& tunning, bool chord_mode = false) {
  // Strings not named here keep what an earlier call on the same object stored. The result refers
  // to the object's own map, which the next call rebuilds, so a caller that needs it longer must
  // copy it.
  for (const auto& [senar, index] : tunning) g.appdata["settings"]["tunning"][senar] = index;
  g.save_appdata();
  g.appdata = Value(Dict{});  // the map must come from the file, not from memory
  g.generate_current_tunning(chord_mode);
  return g.current_pitch_library;
}

TEST_F(GlobalTest, TuningMapPicksTheOpenStringAndTwentyFiveFretsFromTheStoredTuning) {
  Global& g = start();
  EXPECT_EQ(g.current_pitch_library["s1"].size(), 0u);  // empty until a screen builds it

  const Value standard = tuned(g, {});
  for (const char* s : {"s1", "s2", "s3", "s4", "s5", "s6"}) {
    // The 26 entries are the open string "os_st" and 25 frets keyed from "0", so a key is one less
    // than its fret: "0" is the first fret, a semitone up, and "11" is the twelfth, an octave up
    // at 100.
    EXPECT_EQ(standard[s].size(), 26u);
    EXPECT_EQ(standard[s]["os_st"], Value(0.0));
    EXPECT_EQ(standard[s]["0"], Value(5.946));
    EXPECT_EQ(standard[s]["11"], Value(100.0));
    EXPECT_EQ(standard[s]["24"], Value(323.785));
  }
  EXPECT_EQ(standard["s1"].as_dict().keys().front(), "os_st");

  // Tuning index 0 and 24 are the outer windows; a stored index beyond them is clamped, and one
  // that is not a number is standard tuning.
  EXPECT_EQ(tuned(g, {{"s5", "0"}})["s5"]["os_st"], Value(-50.0));
  // With index 0 the last fret is row 0 + 1 + 24 = 25; with index 24 it is row 49, which still
  // lies inside the table of 51 rows.
  EXPECT_EQ(g.current_pitch_library["s5"]["24"], Value(111.893));
  EXPECT_EQ(tuned(g, {{"s5", "24"}})["s5"]["os_st"], Value(100.0));
  EXPECT_EQ(g.current_pitch_library["s5"]["24"], Value(747.57));
  struct Case {
    Value stored;
    int open_row;
  };
  // Numbers are accepted as text, integer or real. Out of range values go to the nearer end, "-3"
  // to 0 and "31" to 24, while "x" and null fall back to row 12, the standard tuning.
  const std::vector<Case> cases = {
      {Value("0"), 0},   {Value("24"), 24}, {Value("-3"), 0}, {Value("31"), 24}, {Value(14), 14},
      {Value(14.0), 14}, {Value("x"), 12},  {Value(), 12},    {Value("7"), 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(to_json(c.stored));
    const Value& rows = g.all_pitch_data["s5"];
    const Value& map = tuned(g, {{"s5", c.stored}});
    EXPECT_EQ(map["s5"]["os_st"], rows[std::to_string(c.open_row)]["tone"]);
    for (int k = 0; k < 25; ++k) {
      // For the stored index 7, key "0" must be row 8 and key "24" row 32.
      EXPECT_EQ(map["s5"][std::to_string(k)], rows[std::to_string(c.open_row + 1 + k)]["tone"])
          << k;
    }
    EXPECT_EQ(map["s4"]["os_st"], Value(0.0));  // the other strings stay standard
  }
}

TEST_F(GlobalTest, DroppedAndRaisedStringsSoundTheRightNotes) {
  Global& g = start();
  // String 6 tuned to D: its open string is D2 and its second fret is standard E2.
  const Value& map = tuned(g, {{"s6", "10"}});
  // Index 10 is two semitones below the standard 12, and 2^(-2/12) = 0.8909.
  EXPECT_NEAR(g.open_senar_pitch + map["s6"]["os_st"].as_number() / 100, 0.8909, 0.0001);
  EXPECT_EQ(g.all_pitch_data["s6"]["10"]["name"], Value("D : 2"));
  // Key "1" is row 10 + 1 + 1 = 12, the standard open string, hence tone 0.
  EXPECT_EQ(map["s6"]["1"], Value(0.0));  // fret 2
  EXPECT_EQ(g.all_pitch_data["s6"]["12"]["name"], Value("E : 2"));

  // String 1 up a whole tone: open F#4, frets G, G#, A.
  tuned(g, {{"s1", "14"}});
  EXPECT_EQ(Global::note_name_with_octave(g.all_pitch_data["s1"]["14"]["name"].as_text()), "F#4");
  std::vector<std::string> frets;
  for (int k = 0; k < 3; ++k) {
    // The rows read are 15, 16 and 17, the three semitones above the open F#4 in row 14.
    frets.push_back(Global::note_name_alone(
        g.all_pitch_data["s1"][std::to_string(14 + k + 1)]["name"].as_text()));
  }
  EXPECT_EQ(frets, (std::vector<std::string>{"G", "G#", "A"}));
}

TEST_F(GlobalTest, ChordModeIsStandardTuningAndLeavesTheStoredTuningAlone) {
  Global& g = start();
  // Has to be a copy: a reference would follow the map into the next call, and the comparison
  // below would compare the map with itself.
  const Value standard = tuned(
      g, {{"s1", "12"}, {"s2", "12"}, {"s3", "12"}, {"s4", "12"}, {"s5", "12"}, {"s6", "12"}});
  const Value chord = tuned(g, {{"s1", "3"}, {"s6", "20"}}, /*chord_mode=*/true);
  EXPECT_EQ(chord, standard);
  EXPECT_EQ(on_disk("qolmex2.bin")["settings"]["tunning"]["s1"], Value("3"));
  // The helper emptied the settings in memory, so finding the value here shows that building the
  // map loaded them again from the file.
  EXPECT_EQ(g.appdata["settings"]["tunning"]["s6"], Value("20"));
}

TEST_F(GlobalTest, ScalesNameTheirNotesFromTheRoot) {
  const Global& g = start(false);
  using Names = std::vector<std::string>;
  const auto names_of = [&](const char* root, const char* scale) {
    Names out;
    const Value names = g.scale_formula_to_fret_name(root, g.all_scale_formulas[scale]);
    for (const Value& v : names.as_list()) out.push_back(v.as_text());
    return out;
  };
  struct Case {
    const char* root;
    const char* scale;
    Names names;
    Value blue;
  };
  // The blue note is the fourth name of the list, F# in C D# F F# G A#. It is picked by position
  // whatever the scale, but the five-note pentatonic gives null.
  const std::vector<Case> cases = {
      {"C", "Major", {"C", "D", "E", "F", "G", "A", "B"}, Value("F")},  // asked only for blues
      {"C", "Blues", {"C", "D#", "F", "F#", "G", "A#"}, Value("F#")},
      {"G", "Blues", {"G", "A#", "C", "C#", "D", "F"}, Value("C#")},
      {"A", "Minor Pentatonic", {"A", "C", "D", "E", "G"}, Value()},
      {"E",
       "Chromatic",
       {"E", "F", "F#", "G", "G#", "A", "A#", "B", "C", "C#", "D", "D#"},
       Value("G")},
      {"C", "Whole - Half Diminished", {"C", "D", "D#", "F", "F#", "G#", "A", "B"}, Value("F")},
      {"B", "Locrian Mode", {"B", "C", "D", "E", "F", "G", "A"}, Value("E")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.root) + " " + c.scale);
    EXPECT_EQ(names_of(c.root, c.scale), c.names);
    EXPECT_EQ(
        Global::get_blue_note(g.scale_formula_to_fret_name(c.root, g.all_scale_formulas[c.scale])),
        c.blue);
  }
  EXPECT_EQ(names_of("D", "Ionian Mode"), names_of("D", "Major"));
  EXPECT_EQ(names_of("F#", "Aeolian Mode"), names_of("F#", "Natural Minor"));
  // An unknown root gives an empty list instead of an error.
  EXPECT_TRUE(g.scale_formula_to_fret_name("H", g.all_scale_formulas["Major"]).as_list().empty());

  // Every formula's semitones, counted on a keyboard, stay inside the octave.
  EXPECT_EQ(g.all_scale_formulas.size(), 18u);
  for (const auto& [name, steps] : g.all_scale_formulas.as_dict()) {
    double total = 0;
    for (const Value& s : steps.as_list()) total += s.as_number();
    // Steps count whole tones, so 5.5 is 11 semitones, the last note before the octave repeats the
    // root. Major just reaches it, as from C to B.
    EXPECT_LE(total, 5.5) << name;
  }
  // Each list starts at its own key, so the one for E runs round to D#, a semitone below the next
  // E.
  EXPECT_EQ(g.all_12_note_name_library["E"].as_list().front(), Value("E"));
  EXPECT_EQ(g.all_12_note_name_library["E"].as_list().back(), Value("D#"));
  EXPECT_EQ(g.all_12_note_name_library.as_dict().keys(),
            (Names{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"}));
}

TEST_F(GlobalTest, PitchTableNoteNamesAreTheScaleGuideNames) {
  const Global& g = start(false);
  for (int i = 0; i < 12; ++i) {
    // Row 0 of s5 is A1, so row 3 is C2 and the twelve rows up to 14 cover one octave from C to B.
    const std::string alone =
        Global::note_name_alone(g.all_pitch_data["s5"][std::to_string(i + 3)]["name"].as_text());
    EXPECT_TRUE(g.all_12_note_name_library.as_dict().contains(alone)) << alone;
  }
}

}  // namespace
}  // namespace tavrin::app::test
