// The screen around the neck: start, panels, the back request, first-start notes, hand mode,
// the neck values, the acoustic hand-over and the rotary knob.

#include <optional>

#include "platform/audio/output_delay.h"
#include "platform/os/system_services.h"
#include "scenes/dialogs/msg_dialog.h"
#include "scenes/global/app_context.h"
#include "scenes/guitar/volume_panel.h"
#include "tests/scenes/guitar/guitar_fixture.h"

namespace tavrin::test {
namespace {

using app::Global;

// One request does one thing: the first is used up by the open panel, the second finds no panel
// and brings the dialog, and the third must not add another.
TEST_F(GuitarTest, BackClosesThePresetPanelThenOpensOneExitDialogOnly) {
  app::Guitar* guitar = open();
  tap("neck_setup/buttons/gui/btn_preset");
  ASSERT_TRUE(node<scene::Node>("neck_setup/preset_container")->visible());
  tree->handle_input(input::BackRequest{});
  frames();
  EXPECT_FALSE(node<scene::Node>("neck_setup/preset_container")->visible());
  EXPECT_FALSE(node<ui::ToggleButton>("neck_setup/buttons/gui/btn_preset")->pressed());
  EXPECT_EQ(g().app_mode, Global::SOLO_MODE);
  // Checked before the second request, so a back press that closed the panel and also opened the
  // dialog would fail here.
  EXPECT_EQ(node<scene::Node>("exit_dialog"), nullptr);
  tree->handle_input(input::BackRequest{});
  frames();
  EXPECT_NE(node<scene::Node>("exit_dialog"), nullptr);
  EXPECT_TRUE(guitar->exit_dialog_is_added);
  tree->handle_input(input::BackRequest{});
  frames();
  int dialogs = 0;
  // rfind with position 0 matches only at the start of the name, so a child called exit_dialog
  // plus some suffix is counted too; a lookup by the exact path would miss it.
  for (const auto& c : guitar->children()) dialogs += c->name().rfind("exit_dialog", 0) == 0;
  EXPECT_EQ(dialogs, 1);
}

// Same path as for the preset panel, but this panel has a mode of its own, which has to give way
// to SOLO_MODE when back closes it.
TEST_F(GuitarTest, BackClosesTheSettingsPanelAndReturnsToPlaying) {
  open();
  tap("neck_setup/buttons/gui/btn_neck_setup");
  ASSERT_TRUE(node<scene::Node>("neck_setup/setup")->visible());
  EXPECT_EQ(g().app_mode, Global::NECK_SETUP_MODE);
  tree->handle_input(input::BackRequest{});
  frames();
  EXPECT_FALSE(node<scene::Node>("neck_setup/setup")->visible());
  EXPECT_FALSE(node<ui::ToggleButton>("neck_setup/buttons/gui/btn_neck_setup")->pressed());
  EXPECT_EQ(g().app_mode, Global::SOLO_MODE);
  EXPECT_EQ(node<scene::Node>("exit_dialog"), nullptr);
}

// Closing one panel and opening the other both touch app_mode, so the order matters: the mode of
// the panel opened last must win. Were the closing handled last, SOLO_MODE could be left behind an
// open panel.
TEST_F(GuitarTest, OpeningOnePanelClosesTheOtherAndEndsInItsOwnMode) {
  open();
  tap("neck_setup/buttons/gui/btn_neck_setup");
  tap("neck_setup/buttons/gui/btn_preset");
  EXPECT_FALSE(node<scene::Node>("neck_setup/setup")->visible());
  EXPECT_FALSE(node<ui::ToggleButton>("neck_setup/buttons/gui/btn_neck_setup")->pressed());
  EXPECT_EQ(g().app_mode, Global::FREEZE_MODE);
  tap("neck_setup/buttons/gui/btn_neck_setup");
  EXPECT_FALSE(node<scene::Node>("neck_setup/preset_container")->visible());
  EXPECT_EQ(g().app_mode, Global::NECK_SETUP_MODE);
}

TEST_F(GuitarTest, WhileTheSavePopupShowsNeitherPanelToggleTurnsOn) {
  open();
  node<scene::Node>("record_popup/popup")->show();
  for (const char* t :
       {"neck_setup/buttons/gui/btn_neck_setup", "neck_setup/buttons/gui/btn_preset"}) {
    SCOPED_TRACE(t);
    // Pressed in code and not by a tap, so the refusal is the toggle's own and doesn't depend on
    // the popup lying over the button. It is read back with no frame between, so the toggle must
    // fall back at once.
    node<ui::ToggleButton>(t)->set_pressed(true);
    EXPECT_FALSE(node<ui::ToggleButton>(t)->pressed());
    EXPECT_EQ(g().app_mode, Global::SOLO_MODE);
  }
  EXPECT_FALSE(node<scene::Node>("neck_setup/setup")->visible());
  EXPECT_FALSE(node<scene::Node>("neck_setup/preset_container")->visible());
}

TEST_F(GuitarTest, RightHandModeMirrorsStringsAndOpenStringButtons) {
  // Stored before open(), since the positions checked below are those the screen has as soon as it
  // is built.
  store([](Value& s) {
    s["hand_mode"]["current"] = "right";
    s["expand"] = true;
  });
  app::Guitar* guitar = open();
  auto* op1 = node<ui::Control>("neck_setup/buttons/open_string/op_1");
  EXPECT_EQ(op1->position, (Vec2{18, 1052}));
  EXPECT_EQ(node<ui::Control>("neck_setup/buttons/open_string/op_6")->position, (Vec2{593, 1052}));
  g().load_appdata();
  // The expected x comes from the stored right-hand table, so the cell's centre and the drawn
  // string are held to the same number and can't drift apart.
  const double x1 = g().appdata["settings"]["hand_mode"]["right"]["1"].as_number();
  EXPECT_DOUBLE_EQ(guitar->grip(1, 7)->center().x, x1);
  EXPECT_DOUBLE_EQ(node<ui::Control>("senar/1")->position.x, x1);
  // The button under string 1 strikes string 1.
  down(0, op1->frame_rect().center());
  EXPECT_TRUE(guitar->open_string_player(1)->is_playing());
}

TEST_F(GuitarTest, ExpandedBarShowsTheOpenStringsAndCompactHidesThem) {
  // Each round stores the flag and opens the screen anew; the guitar pointer is good for its own
  // round only.
  for (bool expand : {true, false}) {
    SCOPED_TRACE(expand);
    store([&](Value& s) { s["expand"] = expand; });
    app::Guitar* guitar = open();
    EXPECT_EQ(node<scene::Node>("neck_setup/buttons/open_string")->visible(), expand);
    EXPECT_EQ(node<scene::Node>("neck_setup/gui_bg")->visible(), expand);
    EXPECT_EQ(node<scene::Node>("neck_setup/gui_bg2")->visible(), !expand);
    EXPECT_EQ(guitar->bar_height(), expand ? app::EXPANDED_BAR_HEIGHT : app::COMPACT_BAR_HEIGHT);
    // The panels sit above the bar either way.
    auto* panel = node<ui::Control>("neck_setup/setup");
    // Position plus size gives the panel's bottom edge, which may touch the top of the bar but not
    // pass it; y grows downwards.
    EXPECT_LE(panel->position.y + panel->size.y, 1280 - guitar->bar_height());
  }
}

TEST_F(GuitarTest, LatencyNoteHoldsTheNeckUntilAnsweredAndCanBeTurnedOff) {
  store([](Value& s) { s["expand"] = true; });  // the bar with the open strings
  settings_flag("show_latency_note", true);
  app::Guitar* guitar = open();
  EXPECT_TRUE(node<scene::Node>("latency_note")->visible());
  EXPECT_EQ(g().app_mode, Global::FREEZE_MODE);
  // Touched through the note, the open strings sound; the cells wait and the rest of the bar
  // stays out of reach.
  down(1, centre_of("neck_setup/buttons/open_string/op_2"));
  EXPECT_TRUE(guitar->open_string_player(2)->is_playing());
  // The sound itself is measured as well as the player's state: a player may report that it is
  // playing while nothing reaches the output.
  EXPECT_GT(heard_rms_db(0.1), -40.0);
  up(1);
  down(0, cell_point(1, 1));
  EXPECT_FALSE(guitar->grip(1, 1)->senar->is_playing());
  up(0);
  tap("neck_setup/buttons/gui/btn_neck_setup");
  // Tapping the button under the note has no effect, so the panel stays shut and the mode is still
  // the note's when OK is tapped next.
  EXPECT_FALSE(node<scene::Node>("neck_setup/setup")->visible());
  tap("latency_note/card/btn_ok");
  EXPECT_FALSE(node<scene::Node>("latency_note")->visible());
  EXPECT_EQ(g().app_mode, Global::SOLO_MODE);
  g().load_appdata();
  // OK leaves the stored flag on. That the note was answered is kept for this run only, which is
  // why it stays away below without being turned off in the settings.
  EXPECT_TRUE(g().appdata["flags"]["show_latency_note"].as_bool());

  // Back on the screen in the same run (from settings, help, a type switch...): the neck plays at
  // once; the next run asks again (tests/e2e_guitar).
  guitar = open();
  EXPECT_FALSE(node<scene::Node>("latency_note")->visible());
  EXPECT_EQ(g().app_mode, Global::SOLO_MODE);
  down(0, cell_point(1, 1));
  EXPECT_TRUE(guitar->grip(1, 1)->senar->is_playing());
  up(0);
}

TEST_F(GuitarTest, FingerstylePadsSoundThroughTheLatencyNote) {
  store([](Value& s) { s["app_mode"] = Global::GITAR_FINGERSTYLE; });
  settings_flag("show_latency_note", true);
  app::Guitar* guitar = open();
  ASSERT_TRUE(node<scene::Node>("latency_note")->visible());
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    // The pads are tapped at their usual places with the note still up; none of the taps may
    // answer the note, so FREEZE_MODE is checked after the last.
    tap("neck_setup/buttons/percussion/perc_" + std::to_string(n));
    EXPECT_TRUE(guitar->percussion_player(n)->is_playing());
  }
  EXPECT_GT(heard_rms_db(0.1), -40.0);
  EXPECT_EQ(g().app_mode, Global::FREEZE_MODE);
}

// The first start's two notes in the words of the device: fingers and a phone where there is a
// touch screen, a mouse, keys and the computer's output elsewhere.
struct DeviceWords {
  // Given to the headless services before the screen opens, and so decides which wording both
  // notes take.
  bool touch_screen;
  const char* title;
  // Null skips the comparison of the whole text; the case then relies on mentions.
  const char* teks;                     // the whole first note, when it is fixed
  const char* says;                     // in the sound-delay note
  const char* not_says;                 // in neither note
  // Empty by default, so a case that fixes the whole text can leave it out.
  std::vector<const char*> mentions{};  // in the first note
};

class FirstStartNotes : public GuitarTest {
 protected:
  // Walks through both notes in the order a first start shows them: the message dialog is read and
  // answered, then the sound-delay note is read. The two flags and the services must be set before
  // open().
  void expect_words(const DeviceWords& c) {
    os::install_services(os::make_headless_services([] {}, c.touch_screen));
    settings_flag("show_multitouch_note", true);
    settings_flag("show_latency_note", true);
    open();
    frames();
    auto* dialog = node<app::MsgDialog>("msg_dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, c.title);
    // EXPECT_EQ needs a real string here, so the null of a case without a fixed text is kept away
    // from it.
    if (c.teks) {
      EXPECT_EQ(dialog->teks, c.teks);
    }
    EXPECT_EQ(dialog->teks.find(c.not_says), std::string::npos) << dialog->teks;
    for (const char* m : c.mentions) EXPECT_NE(dialog->teks.find(m), std::string::npos) << m;
    tap("msg_dialog/dialog/btn_ok");
    frames(30);
    const std::string note = node<ui::Label>("latency_note/card/teks")->text();
    EXPECT_NE(note.find(c.says), std::string::npos) << note;
    EXPECT_EQ(note.find(c.not_says), std::string::npos) << note;
  }
};

TEST_F(FirstStartNotes, OnATouchScreenSpeakOfFingersAndThePhone) {
  expect_words({true, "!! MultiTouch issue (Chord)",
                "In some new device (model) use 3-Finger gesture to take a screenshot. If your "
                "device have it, Please turn off 3-Finger Screenshot option. Find it on your "
                "device Settings -> Gesture or Motion.",
                "phone's speaker", "mouse"});
}

TEST_F(FirstStartNotes, ElsewhereSpeakOfAMouseKeysAndTheComputersOutput) {
  expect_words({false,
                "Playing with a mouse and keys",
                nullptr,
                "computer's own output",
                "Finger",
                {"mouse", "1 to 6", "M, F or A", "hold S", "A to D"}});
}

// The sound-delay note tells what the open output adds, read as it shows; without a device (a
// headless run) it is the note as it always was.
TEST_F(GuitarTest, LatencyNoteTellsWhatTheOpenOutputAdds) {
  struct Case {
    // No value means that no source is installed for the round, as on a headless run.
    std::optional<audio::OutputDelay> delay;
    const char* says;  // nullptr: no measured line at all
  };
  // Delays are in seconds and the note shows milliseconds to one decimal. 256 / 44100 is 5.8 ms.
  // 768 / 44100 is 17.4 ms, and with 0.042 s on top the sum is 59.4 ms. The flag picks the
  // wording: true gives the total with its two parts, false names the buffer alone.
  const Case cases[] = {
      {std::nullopt, nullptr},
      {audio::OutputDelay{256.0 / 44100, 0, false},
       "Measured here: the sound card's buffer adds 5.8 ms; the system's own delay comes on top."},
      {audio::OutputDelay{768.0 / 44100, 0.042, true},
       "Measured here: the output adds 59.4 ms (17.4 ms ready in the app, 42.0 ms in the "
       "browser)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says ? c.says : "no device");
    // The note shows once in a run, so without this reset the second round would open with no note
    // and stop at the ASSERT.
    app::context().latency_note_shown = false;
    // The lambda takes its own copy of the delay and so doesn't lean on the case table. It has to
    // be in place before open(), as the note reads the delay when it shows.
    if (c.delay) audio::set_output_delay_source([d = *c.delay] { return d; });
    settings_flag("show_latency_note", true);
    open();
    frames();
    ASSERT_TRUE(node<scene::Node>("latency_note")->visible());
    auto* measured = node<ui::Label>("latency_note/card/measured");
    if (!c.says) {
      EXPECT_EQ(measured, nullptr);
    } else {
      ASSERT_NE(measured, nullptr);
      EXPECT_EQ(measured->text(), c.says);
      EXPECT_TRUE(measured->is_visible_in_tree());
    }
    // The source is global; taking it out keeps this round's delay from reaching the next round or
    // another test.
    audio::set_output_delay_source(nullptr);
  }
}

TEST_F(GuitarTest, FirstStartShowsItsMessageOnce) {
  settings_flag("show_multitouch_note", true);
  open();
  frames();
  auto* dialog = node<app::MsgDialog>("msg_dialog");
  ASSERT_NE(dialog, nullptr);
  g().load_appdata();
  // Already off while the dialog is still up: showing the message is what spends the flag, not the
  // tap on OK.
  EXPECT_FALSE(g().appdata["flags"]["show_multitouch_note"].as_bool());
  // While it is up, a finger on the neck around it plays nothing.
  down(0, cell_point(1, 1));
  EXPECT_FALSE(screen()->grip(1, 1)->senar->is_playing());
  // The touch must leave no trace in the shared list either, beyond making no sound.
  EXPECT_TRUE(g().current_senar_nodes.empty());
  up(0);
  tap("msg_dialog/dialog/btn_ok");
  frames();
  EXPECT_EQ(node<app::MsgDialog>("msg_dialog"), nullptr);
  down(0, cell_point(1, 1));
  EXPECT_TRUE(screen()->grip(1, 1)->senar->is_playing());
  up(0);
  open();
  frames();
  EXPECT_EQ(node<app::MsgDialog>("msg_dialog"), nullptr);
}

TEST_F(GuitarTest, FretRangeSpreadsTheWiresStretchesTheCellsAndSetsTheFretDistance) {
  store([](Value& s) { s["neck_setup"]["frets_range"] = 96.0; });
  app::Guitar* guitar = open();
  // Counts from 1 in the order the group hands out the wires: the first moves by 96, the second by
  // 192, the third by 288, each from its own default place.
  int i = 1;
  for (scene::Node* n : tree->get_nodes_in_group("frets")) {
    auto* wire = dynamic_cast<ui::Control*>(n);
    EXPECT_DOUBLE_EQ(wire->position.y,
                     guitar->neck_setup().default_fret_range().at(wire->name()).y + 96.0 * i);
    ++i;
  }
  // The range is added to every cell: 288 / 1.5 gives an unstretched height of 192, and 192 + 96 =
  // 288 is the new fret distance.
  EXPECT_DOUBLE_EQ(node<ui::Control>("neck/3")->scale.y, 1.5);
  EXPECT_DOUBLE_EQ(g().current_fret_distance, 288.0);
  EXPECT_DOUBLE_EQ(g().current_slide_step_by_fret_distance, 14 * 288.0);
  // Cell k spans k*d to (k+1)*d: the twelfth-fret marker sits midway in cell 11.
  EXPECT_DOUBLE_EQ(guitar->grip(2, 11)->neck_top(), 11 * 288.0);
  EXPECT_DOUBLE_EQ(node<ui::Control>("dots/dot5")->position.y, 11.5 * 288.0);
  // The nut stays at the top.
  EXPECT_DOUBLE_EQ(node<ui::Control>("frets/0")->position.y, 0.0);
}

TEST_F(GuitarTest, ScrollingTheNeckMovesTheCellsButKeepsBackgroundAndStringsInView) {
  app::Guitar* guitar = open();
  node<ui::Slider>("neck_setup/setup/camera_posy")->set_value(1812);
  EXPECT_DOUBLE_EQ(guitar->camera()->position.y, 1812);
  // Background and strings are measured in the frame, not on the neck: both must still start at 0
  // after the camera has moved by 1812, so they have to move along with it.
  EXPECT_NEAR(node<ui::Control>("bg")->frame_rect().y, 0.0, 1e-9);
  EXPECT_NEAR(node<ui::Control>("senar/4")->frame_rect().y, 0.0, 1e-9);
  // No frame runs between the scroll and the touch, so the refresh is asked for by hand; it must
  // come after the camera has moved.
  guitar->refresh_available_grip();
  // Cell 6 of string 1 is now near the top of the frame and plays its own note.
  down(0, cell_point(1, 6));
  EXPECT_TRUE(guitar->grip(1, 6)->senar->is_playing());
  // Cell n sounds n + 1 semitones above the open string, so cell 6 is 7 up: 329.628 Hz becomes
  // about 493.9 Hz. A neighbouring cell would be 100 cents off, far outside the 3 allowed.
  EXPECT_NEAR(cents_between(heard_hz(), 329.628 * std::pow(2.0, 7.0 / 12.0)), 0.0, 3.0);
}

TEST_F(GuitarTest, ButtonsToScreensNotYetBuiltDoNothingAndBuiltOnesOpen) {
  open();
  tap("neck_setup/buttons/gui/btn_neck_setup");
  tap("neck_setup/setup/btn_help");
  frames();
  EXPECT_EQ(tree->current_scene_path(), "scenes/guitar");
  // Registered only now, so the same button is tried on both sides of it: first with no screen
  // under that path, then with one. A bare control is enough to change to.
  tree->register_screen("scenes/help", [] { return std::make_unique<ui::Control>("help"); });
  tap("neck_setup/setup/btn_help");
  frames();
  EXPECT_EQ(tree->current_scene_path(), "scenes/help");
  // Leaving the guitar must clear both global pointers, or later code would reach for a screen
  // that is no longer current.
  EXPECT_EQ(app::current_playing_screen(), nullptr);
  EXPECT_EQ(g().effect_hooks, nullptr);
}

TEST_F(GuitarTest, AcousticTypeHandsOverToItsOwnScreenWhichOpensTheExitDialog) {
  store([](Value& s) { s["app_mode"] = Global::GITAR_AKUSTIK; });
  // The plain guitar path is asked for on purpose; the stored type alone must lead to the chords
  // screen.
  tree->change_scene("scenes/guitar");
  tree->flush();
  frames(2);
  EXPECT_EQ(tree->current_scene_path(), "scenes/chord_parts/chords_guitar");
  EXPECT_NE(app::current_playing_screen(), nullptr);
  tree->handle_input(input::BackRequest{});
  frames();
  EXPECT_NE(node<scene::Node>("exit_dialog"), nullptr);
}

TEST_F(GuitarTest, RotaryKnobShowsTheValueAsAnAngleAndTurnsByVerticalDrags) {
  open();
  auto* bar = screen()->add<ui::Slider>("knob_bar", render::Rect{100, 300, 200, 200}, -12, 12, 0);
  // The pointer maps the bar's range onto 0 to 300 degrees: angle = (value + 12) / 24 * 300. So 0
  // gives 150 and 12 gives 300.
  bar->set_value_no_signal(0);
  auto* knob = bar->add<app::VolumePanel>(render::Rect{40, 40, 120, 120});
  EXPECT_DOUBLE_EQ(knob->angle(), 150.0);
  knob->on_bar_changed(12);
  EXPECT_DOUBLE_EQ(knob->angle(), 300.0);
  knob->on_bar_changed(-12);  // only the first report turns the pointer
  EXPECT_DOUBLE_EQ(knob->angle(), 300.0);
  // The reports above were calls on the knob alone and the bar never left 0, so reading the bar
  // again brings the pointer back to 150.
  knob->change_panel_value();
  EXPECT_DOUBLE_EQ(knob->angle(), 150.0);
  using K = input::TouchEvent::Kind;
  knob->_on_volume_panel_gui_input({K::Down, 0, {60, 60}});
  // Four reports of the same point, 80 above the press, turn the pointer by 2 degrees in all: an
  // upward drag raises the value, and slowly.
  for (int i = 0; i < 4; ++i) knob->_on_volume_panel_gui_input({K::Move, 0, {60, -20}});
  EXPECT_NEAR(knob->angle(), 152.0, 1e-9);
  // The same mapping backwards: 24 * 152 / 300 - 12 = 0.16, so the drag moves the bar as well as
  // the pointer.
  EXPECT_NEAR(bar->value(), 24.0 * 152.0 / 300.0 - 12.0, 1e-9);
  knob->_on_volume_panel_gui_input({K::Up, 0, {60, -20}});
  EXPECT_FALSE(knob->start_motion);
}

}  // namespace
}  // namespace tavrin::test
