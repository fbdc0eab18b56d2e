// Fret cells heard in the built app: what each release leaves ringing, the drags along a string
// (by frets, fretless, harmonic) and auto strum's rhythm with stop-all in between.

#include <cmath>
#include <cstdio>
#include <string>

#include "tests/e2e_guitar/guitar_replay.h"

namespace tavrin::test {
namespace {

using app::Global;

TEST(GuitarCellsReplay, EveryReleaseSilencesItsNoteExceptAFingerstyleHarmonic) {
  struct Case {
    const char* what;
    int type;
    bool metal;         // the fast switch has gone to Metal (distortion samples)
    const char* hold;   // a mode button held by another finger, or none
    const char* press;  // the cell's button pressed
    const char* sample;
    bool rings;
  };
  const Case cases[] = {
      {"electric", Global::GITAR_LISTRIK, false, nullptr, "TouchButton", "clean/1.wav", false},
      {"electric muted", Global::GITAR_LISTRIK, false, "muted_mode", "TouchButton",
       "clean_mute/1.wav", false},
      {"electric harmonic", Global::GITAR_LISTRIK, false, nullptr, "harmButton", "nylon_harm/1.wav",
       false},
      {"distortion muted", Global::GITAR_LISTRIK, true, "muted_mode", "TouchButton",
       "distortion_mute/1.wav", false},
      {"distortion harmonic", Global::GITAR_LISTRIK, true, nullptr, "harmButton",
       "distortion_harm/1.wav", false},
      {"fingerstyle", Global::GITAR_FINGERSTYLE, false, nullptr, "TouchButton", "nylon/1.wav",
       false},
      {"fingerstyle harmonic", Global::GITAR_FINGERSTYLE, false, nullptr, "harmButton",
       "nylon_harm/1.wav", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    store_settings(dir, [&](Value& s) { s["app_mode"] = c.type; });
    std::string replay;
    if (c.metal) replay += "0.2 tap switch_presset\n";
    if (c.hold) replay += std::string("0.5 press 1 ") + c.hold + "\n";
    replay += std::string("1.0 press 0 neck/1/3/") + c.press + "\n1.3 release 0\n";
    Played r = play_replay(dir, replay);
    ASSERT_EQ(r.ran.status, 0) << r.ran.err;
    const std::vector<double> starts = starts_of(r, c.sample);
    ASSERT_EQ(starts.size(), 1u) << r.ran.out;
    EXPECT_NEAR(starts[0], 1.0, 1e-9);
    EXPECT_GT(level_between(r, 1.02, 1.28), -45.0);
    // Before Metal's first echo (750 ms after the strike) comes back.
    if (c.rings)
      EXPECT_GT(level_between(r, 1.4, 1.7), -50.0);
    else
      EXPECT_LT(level_between(r, 1.4, 1.7), -70.0);
  }
}

TEST(GuitarCellsReplay, DraggingAlongTheStringJumpsByFretsOrGlidesFretlessAndHarmonic) {
  const double d = 192;  // fret distance of the stored neck (fret range 0)
  const double cell2 = std::pow(2.0, 3.0 / 12.0);
  const double cell4 = std::pow(2.0, 5.0 / 12.0);
  struct Case {
    const char* what;
    const char* hold;
    const char* press;
    double y;       // frame y of the pressed button's centre
    double toward;  // 1: the drag goes toward the body, -1: toward the nut
    double before;  // pitch scale of the press
    double after;   // pitch scale after a drag of three fret distances
  };
  const Case cases[] = {
      {"fretted slide to cell 5", nullptr, "2/TouchButton", 2 * d + 96, 1, cell2,
       std::pow(2.0, 6.0 / 12.0)},
      {"fretless glide", "fretless_mode", "2/TouchButton", 2 * d + 96, 1, cell2,
       cell2 + 3.0 / 14.0},
      // Over the 5th fret the harmonic is two octaves over the open string; it glides by the
      // interval the fretted note would.
      {"harmonic glide", nullptr, "4/harmButton", 5 * d, -1, 4.0,
       4.0 * (cell4 - 3.0 / 14.0) / cell4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string replay;
    if (c.hold) replay += std::string("0.5 press 1 ") + c.hold + "\n";
    replay += std::string("1.0 press 0 neck/1/") + c.press + "\n";
    for (int step = 1; step <= 6; ++step)
      replay += std::to_string(1.3 + 0.02 * step) + " move 0 660 " +
                std::to_string(c.y + c.toward * step * d / 2) + "\n";
    replay += "2.3 release 0\n";
    Played r = play(dir, replay);
    ASSERT_EQ(r.ran.status, 0) << r.ran.err;
    EXPECT_NEAR(cents_between(pitch_between(r, 1.05, 1.3), 329.628 * c.before), 0.0, 3.0);
    EXPECT_NEAR(cents_between(pitch_between(r, 1.5, 2.25), 329.628 * c.after), 0.0, 3.0);
    // One voice all along: the cells passed over do not sound.
    EXPECT_EQ(starts_of(r, ".wav").size(), 1u) << r.ran.out;
  }
}

// A guitarist touches a harmonic over the fret wire and frets a note just behind it: the two
// touches get the two sounds, and the harmonic is not louder than the note. Over the 5th fret it
// sounds two octaves over the open string, softer than the fretted note as it strikes.
TEST(GuitarCellsReplay, OverTheWireAHarmonicTenUnitsBehindItTheFrettedNoteAndNoLouder) {
  const double wire = 5 * 192;  // the wire of fret 5, the lower edge of cell 4, at the stored neck
  struct Case {
    const char* what;
    int type;
    bool metal;
    const char* note;
    const char* harmonic;
  };
  const Case cases[] = {
      {"electric", Global::GITAR_LISTRIK, false, "clean/1.wav", "nylon_harm/1.wav"},
      {"metal", Global::GITAR_LISTRIK, true, "distortion/1.wav", "distortion_harm/1.wav"},
      {"fingerstyle", Global::GITAR_FINGERSTYLE, false, "nylon/1.wav", "nylon_harm/1.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double level[2] = {};
    for (int harmonic = 0; harmonic < 2; ++harmonic) {
      TempDir dir;
      store_settings(dir, [&](Value& s) { s["app_mode"] = c.type; });
      std::string replay = c.metal ? "0.2 tap switch_presset\n" : "";
      replay += "1.0 down 0 660 " + std::to_string(harmonic ? wire : wire - 10) + "\n2.0 up 0\n";
      Played r = play_replay(dir, replay);
      ASSERT_EQ(r.ran.status, 0) << r.ran.err;
      EXPECT_EQ(starts_of(r, ".wav").size(), 1u) << r.ran.out;
      EXPECT_EQ(starts_of(r, harmonic ? c.harmonic : c.note).size(), 1u) << r.ran.out;
      level[harmonic] = level_between(r, 1.02, 1.3);  // the strike
    }
    std::printf("%s: fretted %.1f dBFS, harmonic %.1f dBFS\n", c.what, level[0], level[1]);
    EXPECT_LE(level[1], level[0] + 3.0);
    EXPECT_GE(level[1], level[0] - 13.0);  // still plainly heard
  }
}

TEST(GuitarCellsReplay, AutoStrumKeepsItsBeatThroughStopAllAndCarriesItsCounterAcrossPresses) {
  TempDir dir;
  const int time = 12;  // ticks between strikes, as stored in the guide settings
  store_settings(dir, [&](Value& s) {
    s["autostrum"]["active"] = true;
    s["autostrum"]["time"] = time;
  });
  const double beat = time / 60.0;
  Played r = play_replay(dir,
                         "0.5 press 1 autosrtum_mode\n"
                         "1.0 press 0 neck/2/3/TouchButton\n"
                         "1.61 tap stop_all_sound\n"
                         "1.9 release 0\n"
                         "2.5 press 0 neck/2/3/TouchButton\n"
                         "3.2 release 0\n"
                         "3.3 release 1\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const std::vector<double> s = starts_of(r, "clean/2.wav");
  ASSERT_GE(s.size(), 6u) << r.ran.out;
  EXPECT_NEAR(s[0], 1.0, 1e-9);
  // While held: a strike every `time` ticks.
  size_t i = 1;
  for (; i < s.size() && s[i] < 1.9; ++i) EXPECT_NEAR(s[i] - s[i - 1], beat, 0.5 / 60) << i;
  const double last_before_release = s[i - 1];
  // Stop-all silences the held note only until its next strike.
  double next_after_stop = 0;
  for (double t : s)
    if (t > 1.62) {
      next_after_stop = t;
      break;
    }
  ASSERT_GT(next_after_stop, 1.62);
  EXPECT_LT(level_between(r, 1.64, next_after_stop - 0.005), -70.0);
  EXPECT_GT(level_between(r, next_after_stop, next_after_stop + 0.05), -45.0);
  // Released, the cell is silent and strikes no more.
  ASSERT_LT(i, s.size());
  EXPECT_NEAR(s[i], 2.5, 1e-9);
  EXPECT_LT(level_between(r, 1.95, 2.45), -70.0);
  // Pressed again, the count goes on where it stopped: the ticks held before the release and
  // those after the new press add up to one beat.
  ASSERT_LT(i + 1, s.size());
  EXPECT_NEAR((1.9 - last_before_release) + (s[i + 1] - 2.5), beat, 0.5 / 60);
  EXPECT_LT(s[i + 1] - 2.5, beat - 0.5 / 60);
}

}  // namespace
}  // namespace tavrin::test
