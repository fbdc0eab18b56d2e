// The guitar screen in the built app: replays play it headless and the recorded output is
// measured for pitch and level; the trace shows the notices and the samples started.

#include <cmath>
#include <string>

#include "scenes/global/colour_buses.h"
#include "tests/e2e_guitar/guitar_replay.h"

namespace tavrin::test {
namespace {

TEST(GuitarReplay, OneTouchOnCellFourOfStringTwoSoundsE4UntilTheFingerLifts) {
  TempDir dir;
  Played r = play(dir,
                  "1.0 press 0 neck/2/4/TouchButton\n"
                  "2.0 release 0\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  EXPECT_NE(r.ran.out.find("sample start"), std::string::npos);
  // On the guitar bus, through the clean set's colour.
  const int bus = app::coloured_bus(app::Global::GUITAR_BUS, "sound/clean/2.wav");
  // Cells count from 0, so cell 4 is five semitones above the open string: 2^(5/12) = 1.33484,
  // which takes B3 at 246.942 Hz to E4 at 329.628 Hz.
  EXPECT_NE(r.ran.out.find("clean/2.wav pitch 1.33484 bus " + std::to_string(bus)),
            std::string::npos)
      << r.ran.out;
  EXPECT_LT(rms_dbfs(between(r, 0.5, 0.98)), -80.0);
  EXPECT_NEAR(cents_between(pitch_between(r, 1.15, 1.6), 329.628), 0.0, 3.0);
  EXPECT_GT(rms_dbfs(between(r, 1.0, 1.2)), -40.0);
  // The window starts 0.1 s after the release, which leaves the note time to fade out.
  EXPECT_LT(rms_dbfs(between(r, 2.1, 2.5)), -70.0);
}

TEST(GuitarReplay, ABendHalfwayThroughTheNoteRaisesItsPitchByTheBend) {
  TempDir dir;
  // Cell 4 of string 3 (C4); the finger then moves 300 units sideways.
  Played r = play(dir,
                  "1.0 press 0 neck/3/4/TouchButton\n"
                  "1.6 move 0 120 851\n"
                  "2.4 release 0\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  // The two windows lie on either side of the move at 1.6, so neither median mixes the plain and
  // the bent pitch.
  const double before = pitch_between(r, 1.15, 1.55);
  const double after = pitch_between(r, 1.7, 2.3);
  EXPECT_NEAR(cents_between(before, 261.626), 0.0, 3.0);
  // The bend is added to the pitch scale and does not multiply it. With open G3 at 195.998 Hz, the
  // 300 units make 1.33484 + 0.2 = 1.53484, about 300.8 Hz or 242 cents above the unbent note.
  const double scale = std::pow(2.0, 5.0 / 12.0);
  EXPECT_NEAR(cents_between(after, 195.998 * (scale + 0.2)), 0.0, 3.0);
}

TEST(GuitarReplay, FastSwitchTwiceGoesToMetalWithDistortionSamplesThenBackToClean) {
  TempDir dir;
  Played r = play(dir,
                  "0.6 tap switch_presset\n"
                  "1.0 press 0 neck/1/0/TouchButton\n"
                  "1.5 release 0\n"
                  "3.0 tap switch_presset\n"
                  "3.4 press 0 neck/1/0/TouchButton\n"
                  "3.9 release 0\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const std::string& t = r.ran.out;
  const size_t metal = t.find("notice Changed to Metal");
  const size_t clean = t.find("notice Changed to Clean");
  ASSERT_NE(metal, std::string::npos) << t;
  ASSERT_NE(clean, std::string::npos) << t;
  EXPECT_LT(metal, clean);
  // The search starts at the Metal notice, and the sample must come before the Clean one. If it is
  // missing, find returns npos, the largest size_t, so the comparison fails then too.
  const size_t dist = t.find("distortion/1.wav pitch 1.05946", metal);
  EXPECT_LT(dist, clean) << t;
  // Searching from the Clean notice onwards makes sure that the match is the second strike. Cell 0
  // is one semitone up, 2^(1/12) = 1.05946.
  EXPECT_NE(t.find("clean/1.wav pitch 1.05946", clean), std::string::npos) << t;
  // Metal's delay repeats the note after the finger lifted.
  EXPECT_GT(rms_dbfs(between(r, 1.8, 2.4)), -60.0);
}

TEST(GuitarReplay, WhammyOnFromTheQuickToggleBendsTheHeldNoteWithTheTilt) {
  TempDir dir;
  Played r = play(dir,
                  "0.5 tap btn_neck_setup\n"
                  "0.7 tap btn_whammybar_mode\n"
                  "0.9 tap btn_neck_setup\n"
                  "1.2 press 0 neck/1/4/TouchButton\n"
                  "1.6 accel 0.9\n"
                  "2.2 accel 3.4\n"
                  "2.9 release 0\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  // Cell 4 of string 1 sounds 329.628 * 1.33484 = 440 Hz, and a tilt inside the dead zone must
  // leave it there.
  const double scale = std::pow(2.0, 5.0 / 12.0);
  // 0.9 is inside the dead zone; 3.4 lowers the pitch scale by 3.4 / 34.
  EXPECT_NEAR(cents_between(pitch_between(r, 1.7, 2.15), 329.628 * scale), 0.0, 3.0);
  // The tilt is subtracted from the scale: 1.33484 - 0.1 = 1.23484, about 407 Hz. The window opens
  // 0.1 s after the tilt at 2.2 and closes before the release.
  EXPECT_NEAR(cents_between(pitch_between(r, 2.3, 2.85), 329.628 * (scale - 0.1)), 0.0, 3.0);
}

TEST(GuitarReplay, StartsOnTheGuitarScreenAndBackBringsTheExitDialog) {
  TempDir dir;
  // play answers the two first-start notes at 0.1 and 0.3, so the back at 0.6 comes when they are
  // out of the way, and the dump follows 0.4 s later.
  Played r = play(dir,
                  "0.6 back\n"
                  "1.0 tree tree.tsv\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  EXPECT_NE(r.ran.out.find("screen scenes/guitar"), std::string::npos);
  const std::string tree = read_file(dir.path() / "tree.tsv");
  EXPECT_NE(tree.find("/root/guitar/exit_dialog"), std::string::npos);
}

}  // namespace
}  // namespace tavrin::test
