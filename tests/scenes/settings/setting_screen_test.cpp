// The settings screen: tuning with its test sounds and labels, the groups of choices and the two
// switches, what is stored and when.

#include <cmath>
#include <fstream>

#include "tests/scenes/settings/settings_fixture.h"

namespace tavrin::test {
namespace {

// These tests open the settings screen on a prepared document, press its buttons, and compare the
// labels, marks and sample starts with what the file holds. Tuning is stored as text per string,
// with "12" for standard and each step one semitone, so expected pitches are powers of the ratio
// below. A tuning press acts in two stages, one at once and one when a timer fires, which is why
// these tests wait between their checks. The last test covers the way out of all four settings
// screens. The ratio is the twelfth root of two.
constexpr double SEMITONE = 1.0594631;

class SettingScreenTest : public SettingsTest {
 public:
  app::Setting* open_setting() { return open<app::Setting>(app::Setting::PATH); }
  static std::string row(int n) { return "senar/" + std::to_string(n); }
};

TEST_F(SettingScreenTest,
       OneStepUpSoundsTheOldNoteAtOnceAndTheNewOneWithItsLabelWhenTheTimerFires) {
  open_setting();
  EXPECT_EQ(text("senar/1_val/Label"), "E4");
  tap("senar/1up");
  ASSERT_EQ(starts().size(), 1u);
  EXPECT_EQ(starts()[0].sample, "clean/1.wav");
  EXPECT_NEAR(starts()[0].pitch, 1.0, 1e-5);
  EXPECT_EQ(text("senar/1_val/Label"), "E4") << "the label waits for the timer";
  // Standard is 12, so one step up is 13. It is already in the file while the label still shows
  // the old note.
  EXPECT_EQ(stored()["settings"]["tunning"]["s1"].as_text(), "13") << "stored at once";
  seconds(app::Setting::TUNING_WAIT);
  ASSERT_EQ(starts().size(), 2u);
  EXPECT_NEAR(starts()[1].pitch, SEMITONE, 1e-5);
  EXPECT_EQ(text("senar/1_val/Label"), "F4");
}

TEST_F(SettingScreenTest, QuickPressesSoundEachOldNoteAndTheLastNewNoteOnce) {
  open_setting();
  // Each press comes before the timer of the one before has fired, so the notes in between are
  // heard only as the old note of the next press.
  for (int i = 0; i < 3; ++i) {
    tap("senar/5down");
    seconds(0.1);
  }
  seconds(app::Setting::TUNING_WAIT);
  const std::vector<Start> s = starts();
  // Three presses give the old notes at 0, -1 and -2 semitones, and the timer adds a single new
  // note at -3, which makes four starts.
  ASSERT_EQ(s.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(s[size_t(i)].pitch, std::pow(SEMITONE, -i), 1e-4) << i;
  EXPECT_NEAR(s[3].pitch, std::pow(SEMITONE, -3), 1e-4);
  EXPECT_EQ(s[3].sample, "clean/5.wav");
  // Three semitones below A2 is F#2.
  EXPECT_EQ(text("senar/5_val/Label"), "F#2");
}

TEST_F(SettingScreenTest, AtEitherEndOfTheRangeAPressPlaysAndChangesNothing) {
  // The stored range runs from 0 to 24, an octave either side of 12. String 2 at 24 therefore
  // reads B4 instead of B3, and string 4 at 0 reads D2 instead of D3.
  store([](Value& d) {
    d["settings"]["tunning"]["s2"] = "24";
    d["settings"]["tunning"]["s4"] = "0";
  });
  open_setting();
  const Value before = stored();
  tap("senar/2up");
  tap("senar/4down");
  // The wait is long enough for a wrongly started timer to play its note before the trace is
  // checked.
  seconds(1.0);
  EXPECT_TRUE(starts().empty());
  EXPECT_EQ(stored()["settings"]["tunning"], before["settings"]["tunning"]);
  EXPECT_EQ(text("senar/2_val/Label"), "B4");
  EXPECT_EQ(text("senar/4_val/Label"), "D2");
}

TEST_F(SettingScreenTest, ResettingEveryStringShowsStandardTuningAndPlaysNothing) {
  // The strings start at 3, 6, 9, 12, 15 and 18, so the resets come from below, from above and,
  // for string 4, from standard itself.
  store([](Value& d) {
    for (int n = 1; n <= 6; ++n)
      d["settings"]["tunning"]["s" + std::to_string(n)] = std::to_string(n * 3);
  });
  open_setting();
  for (int n = 1; n <= 6; ++n) tap("senar/" + std::to_string(n) + "reset");
  seconds(1.0);
  EXPECT_TRUE(starts().empty());
  const char* standard[] = {"E4", "B3", "G3", "D3", "A2", "E2"};
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(text("senar/" + std::to_string(n) + "_val/Label"), standard[n - 1]) << n;
    EXPECT_EQ(stored()["settings"]["tunning"]["s" + std::to_string(n)].as_text(), "12") << n;
  }
}

TEST_F(SettingScreenTest, TheFingerstyleTypeTestsWithNylonUntilTheScreenOpensAgain) {
  store([](Value& d) { d["settings"]["app_mode"] = app::Global::GITAR_FINGERSTYLE; });
  open_setting();
  // This changes the stored type, but the open screen goes on testing with the sound it opened
  // with.
  tap("elektrik_mode");
  tap("senar/3up");
  ASSERT_EQ(starts().size(), 1u);
  EXPECT_EQ(starts()[0].sample, "nylon/3.wav");
  open_setting();
  tap("senar/3up");
  // Opening the screen clears the trace, so the nylon start from before is not counted.
  ASSERT_EQ(starts().size(), 1u);
  EXPECT_EQ(starts()[0].sample, "clean/3.wav");
}

TEST_F(SettingScreenTest, EachGroupKeepsOneChoiceMarkedAndStoresItWithOnePress) {
  // One group of buttons of which one is marked. The buttons and values run in parallel: pressing
  // buttons[i] must make read() return values[i] from the saved document.
  struct Case {
    const char* group;
    std::vector<const char*> buttons;
    std::function<Value(const Value&)> read;
    std::vector<Value> values;
  };
  const Case cases[] = {
      {"fretboard",
       {"bt_dark", "bt_light", "bt_dirt"},
       [](const Value& d) { return d["settings"]["fretboard_skin"]; },
       {0, 1, 2}},
      {"guitar_mode",
       {"elektrik_mode", "akustik_mode", "fingerstyle_mode"},
       [](const Value& d) { return d["settings"]["app_mode"]; },
       {0, 1, 2}},
      {"hand_mode",
       {"l_hand_mode", "r_hand_mode"},
       [](const Value& d) { return d["settings"]["hand_mode"]["current"]; },
       {"left", "right"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    open_setting();
    // Last to first, then the first again: every press one change.
    std::vector<size_t> order;
    // The index is unsigned, so it is compared before it is lowered and never wraps below zero.
    // Three buttons give the order 2, 1, 0 and then 2 again; two give 1, 0, 1.
    for (size_t i = c.buttons.size(); i-- > 0;) order.push_back(i);
    order.push_back(c.buttons.size() - 1);
    for (size_t i : order) {
      tap(c.buttons[i]);
      EXPECT_EQ(c.read(stored()), c.values[i]) << c.buttons[i];
      // All the buttons of the group are checked after each press, so one that keeps its old mark
      // is caught too.
      for (size_t j = 0; j < c.buttons.size(); ++j) {
        const std::string b = std::string("choices/") + c.group + "/" + c.buttons[j];
        EXPECT_EQ(node<ui::ToggleButton>(b)->pressed(), i == j) << b;
        EXPECT_EQ(shown(b + "/icon"), i == j) << b;
      }
    }
    // Pressing the chosen one keeps it chosen.
    tap(c.buttons[order.back()]);
    EXPECT_TRUE(node<ui::ToggleButton>(c.buttons[order.back()])->pressed());
  }
}

TEST_F(SettingScreenTest, OpeningMarksTheStoredChoicesWritesNothingAndShowsAnUnknownSkinAsDark) {
  store([](Value& d) {
    // No skin has the number 7, so the screen must mark dark without writing that correction back.
    d["settings"]["fretboard_skin"] = 7;
    d["settings"]["hand_mode"]["current"] = "right";
    d["settings"]["app_mode"] = app::Global::GITAR_FINGERSTYLE;
    d["settings"]["expand"] = true;
  });
  const auto file = dir.path() / g().save_file_appdata_v2;
  const auto written = std::filesystem::last_write_time(file);
  // The lambda runs at once and its stream closes on return, so the file is not held open while
  // the screen loads.
  const std::string bytes = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  open_setting();
  for (const char* on : {"bt_dark", "r_hand_mode", "fingerstyle_mode", "btn_openstring_visibility"})
    EXPECT_TRUE(node<ui::ToggleButton>(on)->pressed() && shown(std::string(on) + "/icon")) << on;
  for (const char* off : {"bt_light", "bt_dirt", "l_hand_mode", "elektrik_mode", "akustik_mode",
                          "btn_note_name_visibility"})
    EXPECT_FALSE(node<ui::ToggleButton>(off)->pressed() || shown(std::string(off) + "/icon"))
        << off;
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
  // Writing the same content again would leave the bytes equal, and only the time would give it
  // away.
  EXPECT_EQ(std::filesystem::last_write_time(file), written);
}

TEST_F(SettingScreenTest, TheTwoSwitchesStoreTheirStateAndShowItOnTheirIcon) {
  open_setting();
  // Both switches start off in the default document, so the first tap stores true and the second
  // false.
  for (const auto& [button, key] : {std::pair{"btn_openstring_visibility", "expand"},
                                    std::pair{"btn_note_name_visibility", "fret_label"}}) {
    SCOPED_TRACE(button);
    tap(button);
    EXPECT_TRUE(stored()["settings"][key].as_bool());
    EXPECT_TRUE(shown(std::string(button) + "/icon"));
    tap(button);
    EXPECT_FALSE(stored()["settings"][key].as_bool());
    EXPECT_FALSE(shown(std::string(button) + "/icon"));
  }
}

TEST_F(SettingsTest, EverySettingsScreenReturnsToTheGuitarScreenByItsExitAndByBack) {
  for (const char* path : {app::Setting::PATH, app::GuideSetting::PATH,
                           app::PercussionSetting::PATH, app::Help::PATH}) {
    for (const bool by_back : {false, true}) {
      SCOPED_TRACE(std::string(path) + (by_back ? " back" : " exit"));
      // Only the path matters here, so each screen is opened as a plain control.
      open<ui::Control>(path);
      // Making one side a std::string compares the characters; two plain pointers would compare
      // addresses.
      if (path == std::string(app::Help::PATH)) {
        tap("dialog/dialog/bt_exit");  // the welcome note takes the touches while it is open
        seconds(0.3);
      }
      if (by_back)
        back();
      else
        tap("exit");
      tree->flush();
      EXPECT_EQ(screen_path(), "scenes/guitar");
    }
  }
}

}  // namespace
}  // namespace tavrin::test
