// The tempo's own arithmetic: beats on whole frames that never drift, the tempo a player taps,
// and a period named as the note it lasts.

#include <gtest/gtest.h>

#include "scenes/recorder/metronome.h"

namespace tavrin::test {
namespace {

TEST(Tempo, BeatsFallOnTheNearestFrameWithoutDrift) {
  EXPECT_EQ(app::beat_frames(4, 160), 66150);  // the count-in's 1.5 s
  EXPECT_EQ(app::beat_frames(1, 97), 27278);   // 27278.35
  EXPECT_EQ(app::beat_frames(1000, 97), 27278351);
  EXPECT_EQ(app::tempo_in_range(12), app::MIN_TEMPO);
  EXPECT_EQ(app::tempo_in_range(999), app::MAX_TEMPO);
  EXPECT_EQ(app::tempo_in_range(std::nan("")), app::DEFAULT_TEMPO);
}

TEST(Tempo, TappedTempoFollowsTheLastTapsAndAPauseStartsOver) {
  struct Case {
    std::vector<double> taps;
    int tempo;  // after the last tap
  };
  const std::vector<Case> cases = {
      {{0.0}, 0},
      {{0.0, 0.5}, 120},
      {{0.0, 0.5, 1.0, 1.5}, 120},
      // The last four intervals only: the slow start is forgotten.
      {{0.0, 1.0, 1.375, 1.75, 2.125, 2.5}, 160},
      // A pause longer than the slowest beat is a new count.
      {{0.0, 0.5, 1.0, 10.0}, 0},
      {{0.0, 0.5, 1.0, 10.0, 10.25}, 240},
      {{0.0, 0.1}, app::MAX_TEMPO},
  };
  for (const Case& c : cases) {
    app::TapTempo tap;
    int tempo = -1;
    for (double t : c.taps) tempo = tap.tap(t);
    EXPECT_EQ(tempo, c.tempo) << c.taps.size() << " taps, last at " << c.taps.back();
  }
}

TEST(Tempo, APeriodIsNamedAsTheNoteItLasts) {
  struct Case {
    double beats;
    const char* text;
  };
  for (const Case& c :
       {Case{1, "1/4 notes"}, Case{0.5, "1/8 notes"}, Case{1.0 / 3, "1/8 triplets"},
        Case{0.75, "dotted 1/8 notes"}, Case{0.25, "1/16 notes"}, Case{4, "whole notes"},
        Case{0.505, "1/8 notes"}, Case{0.444, "\u2248 1/8 notes"}})
    EXPECT_EQ(app::note_value_text(c.beats), c.text) << c.beats;
}

}  // namespace
}  // namespace tavrin::test
