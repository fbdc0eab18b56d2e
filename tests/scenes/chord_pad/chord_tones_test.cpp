// From a chord's frets to what its strings play: heard pitches, note labels, base frets, the
// chord-mode pitch table and open strings under a higher base fret.

#include <cmath>

#include "tests/scenes/chord_pad/chord_pad_fixture.h"

namespace tavrin::test {
namespace {

double semitones_up(double hz, int n) {
  return hz * std::pow(2.0, n / 12.0);
}

TEST_F(ChordPadTest, CMajorSoundsEachStringAtItsChordNoteAndLeavesTheSixthOut) {
  store_pad({{"Cmajor_1", chord_record(C_MAJOR, 1)}});
  open_pad();
  struct Case {
    int senar;
    const char* label;
    double hz;  // 0: muted
  };
  // E open, C (string 2 fret 1), G open, E (string 4 fret 2), C (string 5 fret 3), X.
  const Case cases[] = {{1, "E", open_string_hz(1)},
                        {2, "C", semitones_up(open_string_hz(2), 1)},
                        {3, "G", open_string_hz(3)},
                        {4, "E", semitones_up(open_string_hz(4), 2)},
                        {5, "C", semitones_up(open_string_hz(5), 3)},
                        {6, "X", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.senar);
    app::TonePlayer* tp = string_of(0, c.senar);
    EXPECT_EQ(tp->note_name, c.label);
    EXPECT_EQ(tp->find<ui::Label>("note_name")->text(), c.label);
    down(0, string_point(0, c.senar));
    frames();
    if (c.hz > 0) {
      EXPECT_TRUE(tp->active);
      EXPECT_NEAR(cents_between(heard_hz(), c.hz), 0.0, 8.0);
    } else {
      EXPECT_FALSE(tp->active);
      EXPECT_LT(heard_rms_db(0.3), -70.0);
    }
    up(0);
    pad()->stop_all_sound();
    listen(0.1);
  }
}

TEST_F(ChordPadTest, BaseFretMovesFrettedStringsAndLeavesOpenOnes) {
  store_pad({{"Cmajor_1", chord_record(C_MAJOR, 1)}, {"Cmajor_3", chord_record(C_MAJOR, 3)}});
  open_pad();
  const char* moved[] = {"E", "D", "G", "F#", "D", "X"};
  for (int s = 1; s <= 6; ++s) {
    SCOPED_TRACE(s);
    app::TonePlayer* low = string_of(0, s);
    app::TonePlayer* high = string_of(1, s);
    EXPECT_EQ(high->note_name, moved[s - 1]);
    if (low->pitch == 1.0)
      EXPECT_EQ(high->pitch, 1.0);  // open strings stay open
    else
      EXPECT_NEAR(high->pitch / low->pitch, std::pow(2.0, 2.0 / 12), 1e-4);
  }
  down(0, string_point(1, 2));
  frames();
  EXPECT_NEAR(cents_between(heard_hz(), semitones_up(open_string_hz(2), 3)), 0.0, 8.0);
}

TEST_F(ChordPadTest, ChordModeIgnoresTheGuitarScreensTuning) {
  store([](Value& s) {
    for (int n = 1; n <= 6; ++n) s["tunning"]["s" + std::to_string(n)] = "10";
  });
  store_pad({{"Fret1_1", chord_record({-1, -1, -1, -1, -1, 1}, 1)},
             {"Eminor_2", chord_record({0, 1, 1, 3, 4, 2}, 2, "E", "minor")}});
  open_pad();
  EXPECT_NEAR(string_of(0, 1)->pitch, 1.05946, 1e-9);
  EXPECT_EQ(string_of(0, 1)->note_name, "F");
  // E minor's second position: string 6 sounds open, whatever its base fret.
  app::TonePlayer* sixth = string_of(1, 6);
  EXPECT_EQ(sixth->note_name, "E");
  EXPECT_EQ(sixth->pitch, 1.0);
  down(0, string_point(1, 6));
  frames();
  EXPECT_NEAR(cents_between(heard_hz(), open_string_hz(6)), 0.0, 8.0);
  // The stored tuning is left as it was.
  EXPECT_EQ(g().appdata["settings"]["tunning"]["s1"].as_text(), "10");
}

TEST_F(ChordPadTest, ACapoRaisesEveryShapeOpenStringsIncludedAndNamesTheNotesItSounds) {
  store([](Value& s) { s["capo"] = 2.0; });
  store_pad({{"Cmajor_1", chord_record(C_MAJOR, 1)}});
  open_pad();
  // The C shape behind a capo on fret 2 is a D chord: every string two semitones up.
  struct Case {
    int senar;
    const char* label;
    int semitones;  // above the open string
  };
  const Case cases[] = {{1, "F#", 2}, {2, "D", 3}, {3, "A", 2}, {4, "F#", 4}, {5, "D", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.senar);
    app::TonePlayer* tp = string_of(0, c.senar);
    EXPECT_EQ(tp->find<ui::Label>("note_name")->text(), c.label);
    down(0, string_point(0, c.senar));
    frames();
    EXPECT_NEAR(cents_between(heard_hz(), semitones_up(open_string_hz(c.senar), c.semitones)), 0.0,
                8.0);
    up(0);
    pad()->stop_all_sound();
    listen(0.1);
  }
}

}  // namespace
}  // namespace tavrin::test
