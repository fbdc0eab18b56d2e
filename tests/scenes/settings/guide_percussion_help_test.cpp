// The guide settings, the percussion setup and the help screen: what each stores and when, and
// what a player sees and hears on them.

#include "platform/core/number_text.h"
#include "scenes/guitar/guitar_play_controls.h"
#include "scenes/guitar/percussion_names.h"
#include "tests/scenes/settings/settings_fixture.h"

namespace tavrin::test {
namespace {

// These tests drive the guide, percussion and help screens through the fixture's touches and
// frames, then compare labels, visibility, traced sample starts and the saved document. The guide
// and percussion tests that check storage act on an open screen, leave or save it, and only then
// call stored(). That call reloads the global app data from its file, so it shows what was written
// and not what the screen still holds in memory. The help tests look at the dialog and its lock on
// the topics instead.
constexpr const char* ITEM = "option_list/backdrop/panel/scroll/item_";

// ---- guide settings ----

class GuideTest : public SettingsTest {
 public:
  app::GuideSetting* open_guide() { return open<app::GuideSetting>(app::GuideSetting::PATH); }
  // Taps the option button open, looks for the row whose text matches exactly and presses that row
  // by its index. The ASSERT lines and FAIL return from this helper alone, so the calling test
  // runs on after a failure here.
  void choose(const char* selector, const std::string& text) {
    auto* b = node<ui::OptionButton>(selector);
    ASSERT_NE(b, nullptr);
    tap(selector);
    for (int i = 0; i < b->item_count(); ++i)
      if (b->item_text(i) == text) {
        auto* item = node<ui::Button>(ITEM + std::to_string(i));
        ASSERT_NE(item, nullptr) << text;
        item->on_pressed();  // the list scrolls; its item is chosen as a tap would
        frames();
        return;
      }
    FAIL() << text;
  }
  static Value guide(const Value& d) { return d["guides"]["current_scale"]; }
};

TEST_F(GuideTest, LeavingByBackStoresExactlyWhatTheExitButtonStores) {
  Value by[2];
  for (int way = 0; way < 2; ++way) {
    // Both rounds start from the default document, so a choice saved by the first way out cannot
    // make the second look right.
    store([](Value& d) { d = app::Global::default_appdata(); });
    open_guide();
    tap("activate");
    choose("scale_name", "G");
    choose("scale_extension", "Blues");
    tap("auto_strum_activate");
    if (way == 0)
      tap("exit");
    else
      back();
    // The leaving has to be carried out before the scene path is read, just as open() flushes
    // after change_scene().
    tree->flush();
    EXPECT_EQ(screen_path(), "scenes/guitar");
    by[way] = stored();
  }
  EXPECT_EQ(by[0], by[1]);
  const Value s = guide(by[1]);
  EXPECT_TRUE(s["active"].as_bool());
  EXPECT_EQ(s["root"].as_text(), "G");
  // The blues steps are 0, 3, 5, 6, 7 and 10 semitones. From G they give G, A#, C, C#, D, F, and
  // the blue note is the one six semitones up, C#.
  EXPECT_EQ(s["scale"], Value(List{"G", "A#", "C", "C#", "D", "F"}));
  EXPECT_EQ(s["blue"].as_text(), "C#");
  // The default document has auto strum on, so the single tap above switches it off.
  EXPECT_FALSE(by[1]["settings"]["autostrum"]["active"].as_bool());
}

TEST_F(GuideTest, OnlyTheBluesScaleStoresABlueNote) {
  for (const auto& [name, steps] : g().all_scale_formulas.as_dict()) {
    SCOPED_TRACE(name);
    auto* screen = open_guide();
    // The fields are set directly and the save is called by hand, which reaches every formula
    // without going through the option lists.
    screen->current_scale_name = "C";
    screen->current_scale_extension = name;
    screen->save_guide_setting();
    const Value s = guide(stored());
    EXPECT_EQ(s["extension"].as_text(), name);
    EXPECT_EQ(s["scale"], g().scale_formula_to_fret_name("C", steps));
    // Six semitones above C is F#. For the other scales the entry must be null, so a blue note
    // left by an earlier pass of this loop has to be cleared.
    if (name == "Blues")
      EXPECT_EQ(s["blue"].as_text(), "F#");
    else
      EXPECT_TRUE(s["blue"].is_null());
  }
}

TEST_F(GuideTest, WithTheGuideOffItsChoicesStayAndTheScaleIsStillWrittenFromThem) {
  // The seeded scale matches no root or extension, so finding real notes after the exit proves
  // that they were worked out anew.
  store([](Value& d) {
    Value& s = d["guides"]["current_scale"];
    s["active"] = false;
    s["root"] = "E";
    s["extension"] = "Minor Pentatonic";
    s["scale"] = Value(List{"stale"});
  });
  open_guide();
  EXPECT_FALSE(shown("scale_name"));
  EXPECT_FALSE(shown("activate/icon"));
  EXPECT_TRUE(shown("fret_name/Label"));
  tap("exit");
  const Value s = guide(stored());
  EXPECT_FALSE(s["active"].as_bool());
  EXPECT_EQ(s["root"].as_text(), "E");
  // E with the minor pentatonic steps 0, 3, 5, 7 and 10 gives E, G, A, B, D.
  EXPECT_EQ(s["scale"], Value(List{"E", "G", "A", "B", "D"}));
}

TEST_F(GuideTest, StoppingTheTestKeepsAutoStrumOnAndTheStoredPeriodIsAWholeNumberOfTicks) {
  struct Case {
    double stored, expected;
  };
  // A stored 10 stays as it is, 2.6 is rounded to 3, 0 is raised to 1 and 500 is lowered to 30.
  // The label and the saved value must both show the corrected number.
  for (const Case& c : {Case{10, 10}, Case{0, 1}, Case{2.6, 3}, Case{500, 30}}) {
    SCOPED_TRACE(c.stored);
    store([&](Value& d) { d["settings"]["autostrum"]["time"] = c.stored; });
    auto* screen = open_guide();
    EXPECT_TRUE(screen->auto_strum_active) << "opened with auto strum on, the test runs";
    EXPECT_EQ(text("auto_strum/loop_length/Label"), number_text(c.expected));
    // The test is already running when the screen opens, so this press stops it. The screen's
    // auto_strum_active follows the test run, while the stored "active" is the player's setting
    // and must survive the stop.
    tap("play");
    EXPECT_FALSE(screen->auto_strum_active);
    EXPECT_TRUE(shown("play/icon"));
    EXPECT_FALSE(shown("play/icon_stop"));
    tap("exit");
    const Value a = stored()["settings"]["autostrum"];
    EXPECT_TRUE(a["active"].as_bool());
    EXPECT_TRUE(a["time"].is_number());
    EXPECT_EQ(a["time"].as_number(), c.expected);
  }
}

TEST_F(GuideTest, MovingThePeriodWhileTheTestRunsRestartsTheCount) {
  auto* screen = open_guide();
  // A few frames run first so that the count has moved on; otherwise a zero after the slider moves
  // would prove nothing.
  frames(4);
  node<ui::Slider>("loop_length")->set_value(6);
  EXPECT_EQ(screen->loop_timer, 0);
  EXPECT_EQ(text("auto_strum/loop_length/Label"), "6");
  trace.clear();
  // With a period of 6 the first six frames stay silent and the seventh starts the sample. The
  // trace was cleared just before, so strums from the old period are not counted.
  frames(6);
  EXPECT_TRUE(starts().empty()) << "the next strum comes a period and a tick later";
  frames(1);
  ASSERT_EQ(starts().size(), 1u);
  EXPECT_EQ(starts()[0].sample, "strum/test_strum.wav");
}

TEST_F(GuideTest, SwitchingAutoStrumOffStopsTheTestAndShowsTheHint) {
  auto* screen = open_guide();
  ASSERT_TRUE(screen->sound_player()->is_playing());
  tap("auto_strum_activate");
  EXPECT_FALSE(screen->auto_strum_active);
  // The flag must have dropped by the end of the tap, but the player is given two more frames to
  // fall silent.
  frames(2);
  EXPECT_FALSE(screen->sound_player()->is_playing());
  EXPECT_FALSE(shown("loop_length"));
  EXPECT_FALSE(shown("play"));
  EXPECT_TRUE(shown("auto_strum/Label"));
}

// ---- percussion setup ----

class PercussionTest : public SettingsTest {
 public:
  app::PercussionSetting* open_pads() {
    return open<app::PercussionSetting>(app::PercussionSetting::PATH);
  }
};

TEST_F(PercussionTest, AChosenSoundPlaysAtOnceIsStoredAndTwoPadsMayShareIt) {
  auto* screen = open_pads();
  // Each pad's stored sound is chosen, listed by the name a player reads.
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(
        screen->items(n)->selected_text(),
        app::percussion_full_name(
            g().appdata["settings"]["percussion_button"]["perc_" + std::to_string(n)].as_text()));
  EXPECT_EQ(screen->items(1)->selected_text(), "Closed hi-hat");
  // Selecting the row and calling the handler with the pad number and row index stands in for a
  // tap through the list.
  screen->items(2)->select(5);
  screen->_on_items_item_selected(2, 5);
  screen->items(4)->select(5);
  screen->_on_items_item_selected(4, 5);
  // A row's index in the list is also its index in the library, so row 5 must carry the readable
  // name of entry 5.
  const std::string sound = app::percussion_name_init_library()[5].first;
  EXPECT_EQ(screen->items(2)->item_text(5), app::percussion_full_name(sound));
  // Raw sample names such as hat_closed hold underscores; finding one here would mean a row shows
  // the raw name.
  for (int i = 0; i < screen->items(1)->item_count(); ++i)
    EXPECT_EQ(screen->items(1)->item_text(i).find('_'), std::string::npos) << i;
  down("button/perc_2");
  up("button/perc_2");
  // The count runs from the opening of the screen, so it also shows that the two choices above
  // started no sample through the trace; the one start belongs to the pad.
  ASSERT_EQ(starts().size(), 1u);
  EXPECT_EQ(starts()[0].sample, "percussion/" + sound + ".wav");
  back();
  tree->flush();
  EXPECT_EQ(screen_path(), "scenes/guitar");
  // Pads 2 and 4 hold the same sound, and pad 1, which was not touched, keeps its own.
  const Value pads = stored()["settings"]["percussion_button"];
  EXPECT_EQ(pads["perc_2"].as_text(), sound);
  EXPECT_EQ(pads["perc_4"].as_text(), sound);
  EXPECT_EQ(pads["perc_1"].as_text(), "hat_closed");
}

TEST_F(PercussionTest, ASoundTheLibraryLacksLeavesItsPadSilentAndUnselected) {
  store([](Value& d) { d["settings"]["percussion_button"]["perc_1"] = "no_such_drum"; });
  // Loading again passes the unknown name through the app's own reading of the file before the
  // screen sees it.
  g().load_appdata();
  auto* screen = open_pads();
  // An index of -1 means that no row is selected, so the pad does not fall back to the first
  // sound.
  EXPECT_EQ(screen->items(1)->selected(), -1);
  down("button/perc_1");
  up("button/perc_1");
  EXPECT_TRUE(starts().empty());
}

// ---- help ----

class HelpTest : public SettingsTest {
 public:
  app::Help* open_help() { return open<app::Help>(app::Help::PATH); }
  // The wait comes to 18 frames at 60 a second. The topics are expected to be unlocked only after
  // it, so tests that go on to tap a topic rely on it.
  void close_dialog() {
    tap("dialog/dialog/bt_exit");
    seconds(0.3);
  }
  std::string title() { return text("dialog/dialog/title"); }
};

TEST_F(HelpTest, EveryTopicOpensWithItsTitleAndText) {
  struct Expected {
    const char* button;
    const char* title;
    const char* text;  // nullptr: worded by the app
  };
  const Expected expected[] = {
      {"op_1", "Fast Effect Switch", nullptr},
      {"chord_mode", "Stop All Sound", "Tap this button to stop all sounds."},
      {"fretless_mode", "Fretless Mode", "Hold while playing to enable Fretless Mode on the fly"},
      {"muted_mode", "Palm Muting Mode", nullptr},
      {"auto_stum", "Auto Strumming", nullptr},
      {"looper", "Loop Player", "Play your saved loop"},
      {"btn_change_camera_posy", "Fret Number Visibility",
       "Hold and drag right or left to change fret visibility."},
      {"btn_neck_setup", "Settings", "App setting, Fretboard setting, Recording, etc.."},
      {"btn_preset", "Effect Presets", "Show available effect presets"},
      {"btn_record", "Recording", "Record your music and you can save it as loop or wav file."},
      {"btn_volume", "Volume", nullptr},
      {"btn_current_preset", "Effect Pedal", nullptr},
      {"btn_prepare_preset", "Presets Prepare", "Create, edit, delete guitar effect presets."},
      {"btn_guide", "Guide Settings", "Scale Guide, Auto Strumming speed setting."},
      {"btn_playlist", "Recorded Playlist", "Play, Share, Delete your recorded sound."},
      // How the neck is played, and the computer's keys.
      {"bend", "Bending", nullptr},
      {"slide", "Sliding", nullptr},
      {"harmonic", "Harmonics", nullptr},
      {"desktop_keys", "Computer Keys", nullptr},
      {"fretpos_shortcut", "Fret Positions", nullptr},
  };
  // Equal sizes make a topic added to the app without a row in this table fail the test.
  ASSERT_EQ(app::help_topics().size(), std::size(expected));
  // What each of those says it does, in the words a player looks for.
  const std::vector<std::pair<std::string, std::vector<std::string>>> says{
      {"bend", {"sideways", "whammy"}},
      {"slide", {"along the string", "Fretless", "harmonic"}},
      {"harmonic", {"fret wire"}},
      {"desktop_keys", {"Esc", "1 to 6", "M, F or A", "Up or Down", "Home", "F12", "Wheel"}}};
  for (const auto& [button, words] : says) {
    for (const app::HelpTopic& t : app::help_topics()) {
      if (t.button != button) continue;
      // The search is for exact text, upper and lower case included.
      for (const std::string& w : words)
        EXPECT_NE(std::string(t.text).find(w), std::string::npos) << button << ": " << w;
    }
  }
  auto* help = open_help();
  // The welcome note opens with the screen and keeps the topics locked, so it has to go before the
  // first one is pressed.
  close_dialog();
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.button);
    const std::string b = std::string("topics/") + e.button;
    ASSERT_TRUE(shown(b));
    down(b);
    up(b);
    EXPECT_FALSE(help->is_gui_unlocked);
    EXPECT_EQ(title(), e.title);
    // Where the table gives no text, anything longer than 20 characters passes, so rewording such
    // a topic does not break this test.
    if (e.text)
      EXPECT_EQ(text("dialog/dialog/teks"), e.text);
    else
      EXPECT_GT(text("dialog/dialog/teks").size(), 20u);
    close_dialog();
    EXPECT_TRUE(help->is_gui_unlocked);
  }
}

TEST_F(HelpTest, TheWelcomeNoteLocksTheTopicsUntilItIsClosedAndOneNoteShowsAtATime) {
  auto* help = open_help();
  EXPECT_EQ(title(), "What is this?");
  EXPECT_EQ(text("dialog/dialog/teks"), "Tap on button to know what is this.");
  EXPECT_FALSE(help->is_gui_unlocked);
  // This tap falls while the welcome note is open and must be ignored, which the unchanged title
  // shows.
  tap("topics/looper");
  EXPECT_EQ(title(), "What is this?");
  close_dialog();
  tap("topics/looper");
  EXPECT_EQ(title(), "Loop Player");
  // Neither tap may replace or close the open note.
  tap("topics/btn_record");
  tap("topics/looper");
  EXPECT_EQ(title(), "Loop Player");
  EXPECT_TRUE(help->dialog()->is_open());
}

TEST_F(HelpTest, TheAutoStrumTopicOpensOnReleaseTheOthersOnPress) {
  auto* help = open_help();
  close_dialog();
  // Press and release are sent apart here, because a tap would hide which of the two opens the
  // dialog.
  down("topics/auto_stum");
  EXPECT_FALSE(help->dialog()->is_open());
  up("topics/auto_stum");
  EXPECT_EQ(title(), "Auto Strumming");
  close_dialog();
  down("topics/muted_mode");
  EXPECT_EQ(title(), "Palm Muting Mode");
  // Lifts the finger so that the touch does not stay held at the end of the test.
  up("topics/muted_mode");
}

}  // namespace
}  // namespace tavrin::test
