// The controls beside the neck in the built app: the four percussion pads of fingerstyle and the
// open strings under a changed tuning and the right hand, as seen in the tree and heard.

#include <cmath>
#include <string>

#include "tests/e2e_guitar/guitar_replay.h"

namespace tavrin::test {
namespace {

// The tree dump lists nodes by absolute path, while the replay lines above it name the same
// buttons by their last part, such as perc_1 or op_6.
constexpr const char* BUTTONS = "/root/guitar/neck_setup/buttons/";

TEST(GuitarControlsReplay, FingerstyleShowsFourPadsThatStrikeTheirStoredSoundsAndRingOnRelease) {
  TempDir dir;
  struct Pad {
    const char* sound;
    const char* label;
  };
  const Pad pads[] = {
      {"gong", "Gong"}, {"snare_2", "Snare 2"}, {"kick_bass", "Kick"}, {"tom_2", "Tom 2"}};
  // The buttons are numbered from 1 and the array from 0, so perc_1 gets pads[0], the gong.
  store_settings(dir, [&](Value& s) {
    s["app_mode"] = app::Global::GITAR_FINGERSTYLE;
    for (int n = 1; n <= 4; ++n)
      s["percussion_button"]["perc_" + std::to_string(n)] = pads[n - 1].sound;
  });
  Played r = play_replay(dir,
                         "0.5 tree pads.tsv\n"
                         "1.0 tap perc_1\n"
                         "2.0 tap perc_2\n"
                         "3.0 tap perc_3\n"
                         "4.0 tap perc_4\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const auto tree = read_tree(dir.path() / "pads.tsv");
  EXPECT_FALSE(tree.at(std::string(BUTTONS) + "additional").visible);
  // The window closes before the first tap at 1.0, so it shows that the pads make no sound until
  // struck.
  EXPECT_LT(level_between(r, 0.5, 0.99), -80.0);
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const std::string pad = std::string(BUTTONS) + "percussion/perc_" + std::to_string(n);
    EXPECT_TRUE(tree.at(pad).visible);
    EXPECT_EQ(tree.at(pad + "/Label").text, pads[n - 1].label);
    // Pad n is tapped at second n in the replay, so the loop counter is also the expected start
    // time: pad 3 must start at 3.0.
    const double at = double(n);
    const std::vector<double> starts =
        starts_of(r, std::string("percussion/") + pads[n - 1].sound + ".wav");
    ASSERT_EQ(starts.size(), 1u) << r.ran.out;
    EXPECT_NEAR(starts[0], at, 1e-9);
    EXPECT_GT(level_between(r, at, at + 0.1), -40.0);
  }
  // Lifting the finger from a pad stops nothing: the gong rings on.
  for (double t : sample_events(r, "stop", "percussion/gong.wav"))
    EXPECT_FALSE(t >= 1.0 && t < 4.5) << r.ran.out;
  // The window lies after the tap on perc_1 and ends before perc_2 strikes at 2.0, so only the
  // gong can account for the level.
  EXPECT_GT(level_between(r, 1.5, 1.95), -50.0);
}

TEST(GuitarControlsReplay, OpenStringsUnderTheirStringsShowAndSoundTheStoredTuning) {
  struct Case {
    const char* hand;
    const char* s1;  // tuning index of string 1 (12 is standard)
    const char* s6;
    const char* label1;
    const char* label6;
    double hz1, hz6;
  };
  // Each step of the tuning index is a semitone: 13 raises string 1 by one, 329.628 * 2^(1/12) =
  // 349.228 Hz, and 10 lowers string 6 by two, 82.407 * 2^(-2/12) = 73.416 Hz.
  const Case cases[] = {{"left", "12", "12", "E4", "E2", 329.628, 82.407},
                        {"right", "13", "10", "F4", "D2", 349.228, 73.416}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hand);
    TempDir dir;
    store_settings(dir, [&](Value& s) {
      s["expand"] = true;
      s["hand_mode"]["current"] = c.hand;
      // The index is stored as text, "12" and not the number 12.
      s["tunning"]["s1"] = c.s1;
      s["tunning"]["s6"] = c.s6;
    });
    Played r = play_replay(dir,
                           "0.5 tree strings.tsv\n"
                           "1.0 press 0 op_1\n"
                           "1.8 release 0\n"
                           "2.0 press 0 op_6\n"
                           "2.8 release 0\n");
    ASSERT_EQ(r.ran.status, 0) << r.ran.err;
    const auto tree = read_tree(dir.path() / "strings.tsv");
    for (int n : {1, 6}) {
      SCOPED_TRACE(n);
      const TreeRow& op = tree.at(std::string(BUTTONS) + "open_string/op_" + std::to_string(n));
      EXPECT_TRUE(op.visible);
      EXPECT_EQ(
          tree.at(std::string(BUTTONS) + "open_string/op_" + std::to_string(n) + "/Label").text,
          n == 1 ? c.label1 : c.label6);
      // The button lies under its own string.
      const TreeRow& string = tree.at("/root/guitar/senar/" + std::to_string(n));
      // The string's x must fall strictly between the button's left and right edges. The test
      // compares the two nodes with each other and not with fixed coordinates, so one check serves
      // both hands.
      EXPECT_LT(std::abs(op.x + op.w / 2 - string.x), op.w / 2);
    }
    // Both pitch windows begin 0.15 s after the press and end 0.05 s before the release, which
    // keeps the attack and the cut-off out of the median.
    EXPECT_NEAR(cents_between(pitch_between(r, 1.15, 1.75), c.hz1), 0.0, 3.0);
    EXPECT_NEAR(cents_between(pitch_between(r, 2.15, 2.75), c.hz6), 0.0, 3.0);
    // Without sustain a released open string stops.
    EXPECT_LT(level_between(r, 1.85, 1.98), -70.0);
  }
}

}  // namespace
}  // namespace tavrin::test
