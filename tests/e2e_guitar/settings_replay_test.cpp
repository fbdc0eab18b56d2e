// The settings screens in the built app, reached from the guitar screen as a player would: what
// they store is heard and seen on the next guitar screen.

#include <cmath>
#include <string>

#include "tests/e2e_guitar/guitar_replay.h"

namespace tavrin::test {
namespace {

// Drives the built app through scripted taps on its settings screens, then checks that a choice
// made there takes hold, most often back on the guitar screen. Each test prepares stored settings
// in its own temporary folder, plays a timed script and requires a clean exit before it judges
// anything. Evidence comes from three places: the trace on standard output for screens, sample
// starts and notices, the tree snapshots for what is visible and labelled, and the recorded sound
// for pitch. The times in a script and the times in the checks belong together, so moving a tap
// means moving the window or the expected start that goes with it.
constexpr const char* GUITAR = "/root/guitar/";
// The settings panel's links, as a player reaches them.
constexpr const char* OPEN_SETTINGS = "0.2 tap btn_neck_setup\n0.4 tap btn_app_setup\n";
// Leads to the guide screen through the same panel as OPEN_SETTINGS. A script that goes on from
// either one starts its own lines later than 0.4, after the second tap.
constexpr const char* OPEN_GUIDE = "0.2 tap btn_neck_setup\n0.4 tap btn_guide\n";

// False means either that the path is not in the snapshot or that it is there and hidden. A check
// for "not shown" therefore also holds when the node is gone altogether.
bool shown(const std::map<std::string, TreeRow>& tree, const std::string& path) {
  auto it = tree.find(path);
  return it != tree.end() && it->second.visible;
}

// Lines of the trace that are screen changes, in order.
std::vector<std::string> screens(const Played& r) {
  // The 8 skipped characters are the length of " screen " with both its spaces, so a line holding
  // " screen scenes/setting" gives "scenes/setting". Lines without that word are passed over.
  std::vector<std::string> out;
  std::istringstream in(r.ran.out);
  std::string line;
  while (std::getline(in, line))
    if (auto at = line.find(" screen "); at != std::string::npos)
      out.push_back(line.substr(at + 8));
  return out;
}

TEST(SettingsReplay, TuningStringOneUpTwoStepsSoundsFSharpOpenAndGOnItsFirstFret) {
  TempDir dir;
  // The open string buttons are on the expanded bar, and the script presses op_1 there.
  store_settings(dir, [](Value& s) { s["expand"] = true; });
  Played r = play_replay(dir, std::string(OPEN_SETTINGS) +
                                  "1.0 tap 1up\n"
                                  "1.2 tap 1up\n"
                                  "2.0 tree setting.tsv\n"
                                  "2.1 tap exit\n"
                                  "2.5 press 0 op_1\n"
                                  "3.2 release 0\n"
                                  "3.5 press 0 neck/1/0/TouchButton\n"
                                  "4.2 release 0\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  // Each press sounds the note before it at once; the last note and the label follow once.
  const std::vector<double> tests = starts_of(r, "clean/1.wav");
  // At least three and not exactly three, because the presses at 2.5 and 3.5 play string 1 again.
  // The assertion also guards the indexing below.
  ASSERT_GE(tests.size(), 3u) << r.ran.out;
  // A tap presses as the finger lifts, a frame after it lands.
  EXPECT_NEAR(tests[0], 1.0, 1.5 / 60);
  EXPECT_NEAR(tests[1], 1.2, 1.5 / 60);
  // The half second counts from the second tap, so that tap restarts the wait. Had the first tap
  // kept a delayed note of its own, a start near 1.5 would take this place and the check would
  // fail.
  EXPECT_NEAR(tests[2], tests[1] + 0.5, 1.5 / 60);
  EXPECT_NE(r.ran.out.find("pitch 1.12246"), std::string::npos) << r.ran.out;
  EXPECT_EQ(read_tree(dir.path() / "setting.tsv").at("/root/setting/senar/1_val/Label").text,
            "F#4");
  // Each window opens 0.1 s after the press and closes 0.1 s before the release, which keeps the
  // start and the end of the note out of the pitch. Ten cents is a tenth of a semitone.
  EXPECT_LT(std::abs(cents_between(pitch_between(r, 2.6, 3.1), 369.994)), 10.0);
  EXPECT_LT(std::abs(cents_between(pitch_between(r, 3.6, 4.1), 391.995)), 10.0);
}

// The snapshot "chosen" is taken on the settings screen 0.1 s after the tap, before leaving it, so
// it proves that the choice shows without a restart of the screen. "guitar" then proves that it
// was carried over to the neck.
TEST(SettingsReplay, TheRightHandMirrorsTheNeckAndTheChoiceShowsAtOnce) {
  TempDir dir;
  // Nothing is changed here, yet the call stays: the script goes straight to the bar and answers
  // no first-start message on the way.
  store_settings(dir, [](Value&) {});
  Played r = play_replay(dir, std::string(OPEN_SETTINGS) +
                                  "0.8 tree left.tsv\n"
                                  "1.0 tap r_hand_mode\n"
                                  "1.1 tree chosen.tsv\n"
                                  "1.2 tap exit\n"
                                  "1.6 tree guitar.tsv\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const auto left = read_tree(dir.path() / "left.tsv");
  const auto chosen = read_tree(dir.path() / "chosen.tsv");
  const std::string hand = "/root/setting/choices/hand_mode/";
  EXPECT_TRUE(shown(left, hand + "l_hand_mode/icon"));
  EXPECT_FALSE(shown(left, hand + "r_hand_mode/icon"));
  EXPECT_FALSE(shown(chosen, hand + "l_hand_mode/icon"));
  EXPECT_TRUE(shown(chosen, hand + "r_hand_mode/icon"));
  EXPECT_TRUE(chosen.at(hand + "r_hand_mode").pressed);
  EXPECT_FALSE(chosen.at(hand + "l_hand_mode").pressed);
  const auto guitar = read_tree(dir.path() / "guitar.tsv");
  // String 1 now lies where string 6 lay, at the left edge, and its cells with it.
  const double s1 = guitar.at(std::string(GUITAR) + "senar/1").x;
  const double s6 = guitar.at(std::string(GUITAR) + "senar/6").x;
  EXPECT_LT(s1, s6);
  EXPECT_LT(guitar.at(std::string(GUITAR) + "neck/1/5").x,
            guitar.at(std::string(GUITAR) + "neck/6/5").x);
}

// Choosing the acoustic type does not leave the settings by itself. "back" returns to the guitar
// screen, and that screen moves on to the chord pad with no further input, within the 0.4 s before
// the quit. The whole list is compared, so a skipped or an additional screen change fails.
TEST(SettingsReplay, TheAcousticTypeLeavesThroughTheGuitarScreenToTheChordPad) {
  TempDir dir;
  store_settings(dir, [](Value&) {});
  Played r = play_replay(dir, std::string(OPEN_SETTINGS) +
                                  "1.0 tap akustik_mode\n"
                                  "1.2 back\n"
                                  "1.6 quit\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const std::vector<std::string> expected{"scenes/guitar", "scenes/setting", "scenes/guitar",
                                          "scenes/chord_parts/chords_guitar"};
  EXPECT_EQ(screens(r), expected) << r.ran.out;
}

// The buttons are toggles: the first tap on each turns it on and the second, after a trip to the
// guitar screen, turns it off. This relies on both being off at the start. Both snapshots are
// taken with the finger still on the same cell, so the switch is what differs between them, not
// the touch.
TEST(SettingsReplay, TheOpenStringAndNoteNameSwitchesShowAndHideThemOnTheGuitarScreen) {
  TempDir dir;
  store_settings(dir, [](Value&) {});
  Played r = play_replay(dir, std::string(OPEN_SETTINGS) +
                                  "1.0 tap btn_openstring_visibility\n"
                                  "1.1 tap btn_note_name_visibility\n"
                                  "1.2 tap exit\n"
                                  "1.5 press 0 neck/3/4/TouchButton\n"
                                  "1.7 tree on.tsv\n"
                                  "1.8 release 0\n"
                                  "2.0 tap btn_neck_setup\n"
                                  "2.2 tap btn_app_setup\n"
                                  "2.5 tap btn_openstring_visibility\n"
                                  "2.6 tap btn_note_name_visibility\n"
                                  "2.7 tap exit\n"
                                  "3.0 press 0 neck/3/4/TouchButton\n"
                                  "3.2 tree off.tsv\n"
                                  "3.3 release 0\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const std::string row = std::string(GUITAR) + "neck_setup/buttons/open_string";
  const std::string name = std::string(GUITAR) + "neck/3/4/note_name_pressed";
  const auto on = read_tree(dir.path() / "on.tsv");
  EXPECT_TRUE(shown(on, row));
  EXPECT_TRUE(shown(on, row + "/op_6"));
  EXPECT_TRUE(shown(on, name));
  EXPECT_EQ(on.at(name).text, "C");  // fret 5 of the G string
  const auto off = read_tree(dir.path() / "off.tsv");
  EXPECT_FALSE(shown(off, row));
  EXPECT_FALSE(shown(off, name));
}

// The script turns the guide on and picks a scale but no root, so C is the root the guide already
// has. Row item_4 is chosen by its place in the list, so a change to the order of the scales
// changes what this test picks.
TEST(SettingsReplay, ABluesGuideOnCMarksRootBlueNoteAndScaleOnTheirCells) {
  TempDir dir;
  store_settings(dir, [](Value&) {});
  Played r = play_replay(dir, std::string(OPEN_GUIDE) +
                                  "1.0 tap activate\n"
                                  "1.2 tap scale_extension\n"
                                  "1.5 tap option_list/backdrop/panel/scroll/item_4\n"
                                  "1.8 tap exit\n"
                                  "2.2 tree guitar.tsv\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const auto tree = read_tree(dir.path() / "guitar.tsv");
  // The first six frets in view: strings 1 (E), 2 (B) and 3 (G) from their first fret.
  struct Cell {
    // Cells count from 0 while frets count from 1: string 2 is B, so its cell 0 is fret 1, C, the
    // root. The expected notes are C, D#, F, F#, G and A#, with F# as the blue note.
    int senar, cell;
    const char* cover;  // nullptr: not in the scale
  };
  const Cell cells[] = {{1, 0, "cover"},      {1, 1, "cover_blue"}, {1, 2, "cover"},
                        {1, 3, nullptr},  // F F# G G#
                        {1, 5, "cover"},      {2, 0, "cover_root"}, {2, 1, nullptr},
                        {2, 3, "cover"},  // A# C C# D#
                        {3, 2, "cover"},      {3, 3, nullptr},      {3, 4, "cover_root"},  // A# B C
                        {6, 1, "cover_blue"}, {6, 0, "cover"}};                            // F# F
  for (const Cell& c : cells) {
    SCOPED_TRACE(std::to_string(c.senar) + "/" + std::to_string(c.cell));
    const std::string at = std::string(GUITAR) + "neck/" + std::to_string(c.senar) + "/" +
                           std::to_string(c.cell) + "/";
    // At most one of the three covers may show, so a root drawn with the plain cover as well would
    // fail. The test of c.cover comes first because a std::string must not be built from a null
    // pointer.
    for (const char* cover : {"cover", "cover_root", "cover_blue"})
      EXPECT_EQ(shown(tree, at + cover), c.cover && std::string(c.cover) == cover) << cover;
    EXPECT_EQ(shown(tree, at + "note_name"), c.cover != nullptr);
  }
}

// The period slider's point for `ticks`, from the screen's own layout.
Vec2 slider_point(const std::map<std::string, TreeRow>& tree, int ticks) {
  // The 1 to 30 ticks spread evenly over 29 steps, and the knob's centre travels the width less
  // one radius at each end. With a slider 624 wide, 5 ticks is 4/29 of 580, or 80, so the point
  // lies 22 + 80 = 102 from the left edge.
  const TreeRow& s = tree.at("/root/guide_setting/auto_strum/loop_length");
  constexpr double KNOB = 22;  // the slider's knob radius: the track ends inside it
  const double ratio = (ticks - 1) / 29.0;
  return {s.x + KNOB + ratio * (s.w - 2 * KNOB), s.y + s.h / 2};
}

TEST(SettingsReplay, AutoStrumAtFiveTicksRepeatsAHeldCellEveryFiveTicksAndOffGivesTheNotice) {
  TempDir dir;
  store_settings(dir, [](Value&) {});
  // This run only finds out where the slider lies: "down" takes a point on the screen and not a
  // path, and the point depends on the layout. The second run repeats the same way in and touches
  // it.
  Played look = play_replay(dir, std::string(OPEN_GUIDE) + "0.8 tree guide.tsv\n");
  ASSERT_EQ(look.ran.status, 0) << look.ran.err;
  const Vec2 p = slider_point(read_tree(dir.path() / "guide.tsv"), 5);
  const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
  Played r = play_replay(dir, std::string(OPEN_GUIDE) + "0.8 down 3 " + at + "\n0.9 up 3\n" +
                                  "1.0 tree guide.tsv\n"
                                  "1.1 tap exit\n"
                                  "1.5 press 1 autosrtum_mode\n"
                                  "1.6 press 0 neck/2/3/TouchButton\n"
                                  "2.6 release 0\n"
                                  "2.7 release 1\n"
                                  "2.8 tap btn_neck_setup\n"
                                  "3.0 tap btn_guide\n"
                                  "3.4 tap auto_strum_activate\n"
                                  "3.6 tap exit\n"
                                  "4.0 press 1 autosrtum_mode\n"
                                  "4.2 release 1\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  // The second run has written guide.tsv anew at 1.0, so this is the label after the touch on the
  // slider.
  EXPECT_EQ(read_tree(dir.path() / "guide.tsv")
                .at("/root/guide_setting/auto_strum/loop_length/Label")
                .text,
            "5");
  // The mode button is held by finger 1 before finger 0 lands on the cell and until after it
  // lifts. Five ticks are 5/60 = 0.083 s, so the one second hold has room for about twelve starts;
  // ten leaves some slack. The first comes with the press itself, and none may follow the release
  // at 2.6.
  const std::vector<double> s = starts_of(r, "clean/2.wav");
  ASSERT_GE(s.size(), 10u) << r.ran.out;
  EXPECT_NEAR(s[0], 1.6, 1e-9);
  for (size_t i = 1; i < s.size(); ++i) EXPECT_NEAR(s[i] - s[i - 1], 5 / 60.0, 0.5 / 60) << i;
  EXPECT_LT(s.back(), 2.6 + 1e-9);
  EXPECT_NE(r.ran.out.find("notice Auto Strumming disabled, please check your guide settings"),
            std::string::npos)
      << r.ran.out;
}

// The test strum is already running when the script taps "play" at 2.0, so that tap stops it. The
// 0.5 s before "back" is more than three periods of 8/60 = 0.133 s, long enough for a strum that
// had not stopped to show up in the trace.
TEST(SettingsReplay, TheTestStrumRepeatsAtThePeriodUntilItIsStopped) {
  TempDir dir;
  store_settings(dir, [](Value& s) { s["autostrum"]["time"] = 8; });
  Played r = play_replay(dir, std::string(OPEN_GUIDE) +
                                  "2.0 tap play\n"
                                  "2.5 back\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const std::vector<double> s = starts_of(r, "strum/test_strum.wav");
  ASSERT_GE(s.size(), 5u) << r.ran.out;
  // Opened with auto strum on, the test starts at once; the first repeat counts one tick more,
  // the tick of the frame it started in.
  EXPECT_GE(s[1] - s[0], 8 / 60.0 - 1e-9);
  EXPECT_LE(s[1] - s[0], 9 / 60.0 + 1e-9);
  for (size_t i = 2; i < s.size(); ++i) EXPECT_NEAR(s[i] - s[i - 1], 8 / 60.0, 0.5 / 60) << i;
  EXPECT_LT(s.back(), 2.0 + 1e-9);
  // The sample has to be stopped too: ending the repeats alone would let the last strum ring on.
  EXPECT_FALSE(sample_events(r, "stop", "strum/test_strum.wav").empty());
}

// The type is stored as fingerstyle because the percussion pads belong to that guitar's bar. The
// same pad is pressed once on the setup screen and once on the guitar screen, so the two gongs
// show both the immediate change and the one that was kept.
TEST(SettingsReplay, APadSetToAnotherSoundPlaysThatSampleOnTheFingerstyleScreen) {
  TempDir dir;
  store_settings(dir, [](Value& s) { s["app_mode"] = app::Global::GITAR_FINGERSTYLE; });
  Played r = play_replay(dir,
                         "0.2 tap btn_neck_setup\n"
                         "0.4 tap btn_percussion_setting\n"
                         "1.0 tap perc_3/items\n"
                         "1.3 tap option_list/backdrop/panel/scroll/item_3\n"  // gong
                         "1.6 tap perc_3\n"
                         "1.8 tree pads.tsv\n"
                         "2.0 back\n"
                         "2.5 tap perc_3\n"
                         "2.7 tree guitar.tsv\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  // Chosen and pressed: the new sound at once, on the setup screen and then on the guitar's pad.
  const std::vector<double> gong = starts_of(r, "percussion/gong.wav");
  // Exactly two: picking the gong from the list at 1.3 makes no gong sound of its own.
  ASSERT_EQ(gong.size(), 2u) << r.ran.out;
  // The tolerance is nearly zero because a pad sounds as the finger lands, unlike the tuning
  // buttons, which act a frame later when it lifts.
  EXPECT_NEAR(gong[0], 1.6, 1e-9);
  EXPECT_NEAR(gong[1], 2.5, 1e-9);
  EXPECT_TRUE(starts_of(r, "percussion/kick_bass.wav").empty());
  EXPECT_EQ(
      read_tree(dir.path() / "pads.tsv").at("/root/percussion_setting/button/perc_3/items").text,
      "Gong");
  EXPECT_EQ(read_tree(dir.path() / "guitar.tsv")
                .at(std::string(GUITAR) + "neck_setup/buttons/percussion/perc_3/Label")
                .text,
            "Gong");
}

// The table follows the order in which "next" steps, beginning with the tuning after standard, so
// the seventh tap must wrap round to standard. Drop D lowers string 6 by two semitones, 2^(-2/12)
// = 0.8909, which is the pitch looked for in the trace at the end.
TEST(SettingsReplay, NamedTuningsSetAllSixStringsAndStepRoundBothWays) {
  TempDir dir;
  store_settings(dir, [](Value&) {});
  // Strings 1 to 6 as each tuning sounds them, named as the open-string buttons name them.
  const struct {
    const char* name;
    const char* strings[6];
  } tunings[] = {
      {"Half-step down", {"D#4", "A#3", "F#3", "C#3", "G#2", "D#2"}},
      {"Drop D", {"E4", "B3", "G3", "D3", "A2", "D2"}},
      {"DADGAD", {"D4", "A3", "G3", "D3", "A2", "D2"}},
      {"Open G", {"D4", "B3", "G3", "D3", "G2", "D2"}},
      {"Open D", {"D4", "A3", "F#3", "D3", "A2", "D2"}},
      {"Open E", {"E4", "B3", "G#3", "E3", "B2", "E2"}},
      {"Standard", {"E4", "B3", "G3", "D3", "A2", "E2"}},
  };
  std::string replay = OPEN_SETTINGS;
  double t = 1.0;
  // Each round taps at t and looks at t + 0.2, leaving 0.1 s before the next tap. The seven rounds
  // tap from 1.0 to 2.8 and leave t at 3.1, where the steps after the loop go on.
  for (size_t i = 0; i < std::size(tunings); ++i, t += 0.3)
    replay += std::to_string(t) + " tap btn_tuning_next\n" + std::to_string(t + 0.2) + " tree " +
              std::to_string(i) + ".tsv\n";
  // Back from standard is the last one; a string of the player's own is no named tuning.
  replay += std::to_string(t) + " tap btn_tuning_prev\n" + std::to_string(t + 0.2) +
            " tree prev.tsv\n" + std::to_string(t + 0.3) + " tap 3up\n" +
            std::to_string(t + 0.5) + " tree own.tsv\n";
  Played r = play_replay(dir, replay);
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  const std::string senar = "/root/setting/senar/";
  for (size_t i = 0; i < std::size(tunings); ++i) {
    SCOPED_TRACE(tunings[i].name);
    const auto tree = read_tree(dir.path() / (std::to_string(i) + ".tsv"));
    EXPECT_EQ(tree.at(senar + "tuning_name/Label").text, tunings[i].name);
    for (int n = 1; n <= 6; ++n)
      EXPECT_EQ(tree.at(senar + std::to_string(n) + "_val/Label").text, tunings[i].strings[n - 1]);
  }
  EXPECT_EQ(read_tree(dir.path() / "prev.tsv").at(senar + "tuning_name/Label").text, "Open E");
  // The tap on 3up raises Open E's G#3 to A3, and no row of the table has that set of six notes.
  EXPECT_EQ(read_tree(dir.path() / "own.tsv").at(senar + "tuning_name/Label").text, "Own tuning");
  // Each choice strums the six open strings as they now sound: Drop D's sixth is D2.
  EXPECT_NE(r.ran.out.find("clean/6.wav pitch 0.8909 "), std::string::npos) << r.ran.out;
}

// The capo raises the open string but does not shift the frets: D2 plus 3 is F2, while fret 5
// still counts from the nut and gives D2 plus 5, G2 at 97.999 Hz. Any fret behind the capo sounds
// as the open string does, so fret 1 gives F2 as well.
TEST(SettingsReplay, ACapoRaisesTheOpenStringsAndTheNeckBehindItSoundsTheCapo) {
  TempDir dir;
  // Drop D with a capo on fret 3: string 6 rings from F2.
  store_settings(dir, [](Value& s) {
    // The tuning is stored as text, the capo as a number.
    s["tunning"]["s6"] = "10";
    s["capo"] = 3.0;
    s["expand"] = true;
    s["fret_label"] = true;
    s["neck_setup"]["neck_zoom"] = 2.5;  // eight frets in view
  });
  Played r = play_replay(dir,
                         "0.2 tree guitar.tsv\n"
                         "0.3 press 0 op_6\n0.8 release 0\n"
                         // Fret 1, behind the capo; fret 5, above it.
                         "1.0 press 0 neck/6/0/TouchButton\n1.5 release 0\n"
                         "1.7 press 0 neck/6/4/TouchButton\n2.2 release 0\n"
                         // Over the seventh wire, four frets above the capo: the fifth partial.
                         "2.4 press 0 neck/6/6/harmButton\n2.9 release 0\n"
                         "3.2 tap btn_neck_setup\n3.4 tap btn_app_setup\n"
                         "4.0 tree setting.tsv\n");
  ASSERT_EQ(r.ran.status, 0) << r.ran.err;
  // The harmonic is measured against this same note: the seventh wire is 7 - 3 = 4 frets above the
  // capo, close to a fifth of the ringing length, so the string sounds at 5 x 87.307 = 436.5 Hz.
  const double f2 = 87.307;
  EXPECT_LT(std::abs(cents_between(pitch_between(r, 0.45, 0.75), f2)), 10.0);
  EXPECT_LT(std::abs(cents_between(pitch_between(r, 1.15, 1.45), f2)), 10.0);
  EXPECT_LT(std::abs(cents_between(pitch_between(r, 1.85, 2.15), 97.999)), 10.0);
  EXPECT_LT(std::abs(cents_between(pitch_between(r, 2.55, 2.85), 5 * f2)), 10.0);
  const auto guitar = read_tree(dir.path() / "guitar.tsv");
  EXPECT_EQ(guitar.at(std::string(GUITAR) + "neck_setup/buttons/open_string/op_6/Label").text,
            "F2");
  // These names are read from the snapshot at 0.2, before any press: the tree gives a label's text
  // whether or not it is visible. The name behind the capo is the note that sounds, F, and not the
  // D# of fret 1.
  EXPECT_EQ(guitar.at(std::string(GUITAR) + "neck/6/0/note_name_pressed").text, "F");
  EXPECT_EQ(guitar.at(std::string(GUITAR) + "neck/6/4/note_name_pressed").text, "G");
  // The capo is drawn down to the third wire.
  const TreeRow& capo = guitar.at(std::string(GUITAR) + "capo");
  EXPECT_TRUE(capo.visible);
  EXPECT_NEAR(capo.y + capo.h, guitar.at(std::string(GUITAR) + "frets/3").y, 1e-6);
  const auto setting = read_tree(dir.path() / "setting.tsv");
  EXPECT_EQ(setting.at("/root/setting/senar/capo_val/Label").text, "Fret 3");
  // The tuning is named from the strings without the capo, so it stays Drop D although string 6
  // now rings as F2.
  EXPECT_EQ(setting.at("/root/setting/senar/tuning_name/Label").text, "Drop D");
}

}  // namespace
}  // namespace tavrin::test
