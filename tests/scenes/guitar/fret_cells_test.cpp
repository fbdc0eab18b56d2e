// Fret cells as a player meets them: what a press sounds, what it registers, what a release
// leaves ringing, the scale guide on the cells, auto strum and the cells left visible by the bar.

#include "tests/scenes/guitar/guitar_fixture.h"

namespace tavrin::test {
namespace {

using app::Global;

TEST_F(GuitarTest, OneTouchOnCellFourOfStringTwoSoundsE4AndRegistersTheTouch) {
  app::Guitar* guitar = open();
  ASSERT_NE(guitar, nullptr);
  EXPECT_EQ(app::current_playing_screen(), guitar);
  const Vec2 p = cell_point(2, 4);
  down(0, p);
  app::Grip* cell = guitar->grip(2, 4);
  EXPECT_NEAR(cell->pitch, std::pow(2.0, 5.0 / 12.0), 1e-4);
  const app::ActiveNoteRecord* entry = g().current_senar_nodes.find("0");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->node, cell->senar->player());
  EXPECT_FALSE(entry->harmonic);
  EXPECT_EQ(entry->nomor_fret, 4);
  EXPECT_EQ(entry->nomor_senar, 2);
  EXPECT_NEAR(entry->finger_pos.x, guitar->camera()->screen_to_neck(p).x, 1e-9);
  EXPECT_NEAR(entry->finger_pos.y, guitar->camera()->screen_to_neck(p).y, 1e-9);
  EXPECT_TRUE(cell->find<scene::Node>("senar_glow")->visible());
  EXPECT_NEAR(cents_between(heard_hz(), 329.628), 0.0, 3.0);

  up(0, p);
  EXPECT_TRUE(g().current_senar_nodes.empty());
  EXPECT_FALSE(cell->find<scene::Node>("senar_glow")->visible());
  listen(0.05);
  EXPECT_LT(heard_rms_db(), -80.0);
}

TEST_F(GuitarTest, TwoFingersOnOneStringSoundTwoNotesAndLiftingOneStopsOnlyItsOwn) {
  app::Guitar* guitar = open();
  down(0, cell_point(1, 2));
  down(1, cell_point(1, 4));
  EXPECT_TRUE(guitar->grip(1, 2)->senar->is_playing());
  EXPECT_TRUE(guitar->grip(1, 4)->senar->is_playing());
  std::vector<float> both = listen(0.3);
  // Fret 3 and fret 5 of the E string: G4 and A4.
  EXPECT_GT(goertzel_db(both, 391.995), -45.0);
  EXPECT_GT(goertzel_db(both, 440.0), -45.0);
  up(0);
  EXPECT_FALSE(guitar->grip(1, 2)->senar->is_playing());
  EXPECT_TRUE(guitar->grip(1, 4)->senar->is_playing());
  EXPECT_NEAR(cents_between(heard_hz(), 440.0), 0.0, 3.0);
  EXPECT_EQ(g().current_senar_nodes.size(), 1u);
  EXPECT_NE(g().current_senar_nodes.find("1"), nullptr);
}

TEST_F(GuitarTest, ASecondFingerOnAHeldCellNeitherRestrikesNorRegistersAndLeavesNothingBehind) {
  app::Guitar* guitar = open();
  const Vec2 p = cell_point(3, 2);
  down(0, p);
  listen(0.1);
  const Vec2 first_pos = g().current_senar_nodes.find("0")->finger_pos;
  down(1, p + Vec2{20, 10});
  EXPECT_EQ(g().current_senar_nodes.size(), 1u);
  EXPECT_EQ(g().current_senar_nodes.find("1"), nullptr);
  EXPECT_EQ(g().current_senar_nodes.find("0")->finger_pos, first_pos);
  EXPECT_GT(heard_rms_db(), -40.0) << "the note rings on, not restarted";
  up(1);
  EXPECT_TRUE(guitar->grip(3, 2)->senar->is_playing());
  up(0);
  EXPECT_FALSE(guitar->grip(3, 2)->senar->is_playing());
  EXPECT_TRUE(g().current_senar_nodes.empty());
}

TEST_F(GuitarTest, VoiceChoiceAndReleaseFollowTheTypeTheModeAndThePress) {
  struct Case {
    const char* what;
    int type;
    bool metal;  // the fast switch went to Metal, whose distortion the samples follow
    bool muted_mode;
    bool harmonic_press;
    const char* voice;   // started by the press
    const char* sample;  // that voice's sample
    bool rings_after_release;
  };
  const Case cases[] = {
      {"muted electric plays the palm-muted sample", Global::GITAR_LISTRIK, false, true, false,
       "muted", "sound/clean_mute/3.wav", false},
      {"harmonic with muted held is a harmonic", Global::GITAR_LISTRIK, false, true, true,
       "harmonic", "sound/nylon_harm/3.wav", false},
      {"distortion", Global::GITAR_LISTRIK, true, false, false, "distortion",
       "sound/distortion/3.wav", false},
      {"distortion muted", Global::GITAR_LISTRIK, true, true, false, "distortion_muted",
       "sound/distortion_mute/3.wav", false},
      {"distortion harmonic with muted held", Global::GITAR_LISTRIK, true, true, true,
       "distortion_harmonic", "sound/distortion_harm/3.wav", false},
      {"fingerstyle normal press", Global::GITAR_FINGERSTYLE, false, false, false, "senar",
       "sound/nylon/3.wav", false},
      {"fingerstyle muted", Global::GITAR_FINGERSTYLE, false, true, false, "muted",
       "sound/nylon_mute/3.wav", false},
      {"fingerstyle harmonic rings on", Global::GITAR_FINGERSTYLE, false, false, true, "harmonic",
       "sound/nylon_harm/3.wav", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store([&](Value& s) { s["app_mode"] = c.type; });
    app::Guitar* guitar = open();
    if (c.metal) {
      // The switch's position outlives the screen; from the start of the list it goes to Metal.
      g().current_preset_switch_pos = 0;
      guitar->fast_presset_switch();
      ASSERT_TRUE(g().is_distortion_mode);
    }
    g().muted_string_mode = c.muted_mode;
    app::Grip* cell = guitar->grip(3, 11);
    guitar->camera()->position.y = 640 + 1700;  // bring cell 11 into view
    guitar->refresh_available_grip();
    const Vec2 p = c.harmonic_press ? harmonic_point(3, 11) : cell_point(3, 11);
    down(0, p);
    auto* voice = cell->find<app::Senar>(c.voice);
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->is_playing());
    EXPECT_EQ(voice->sample(), c.sample);
    EXPECT_EQ(cell->active_senar, voice);
    EXPECT_EQ(g().current_senar_nodes.find("0")->harmonic, c.harmonic_press);
    up(0);
    EXPECT_EQ(voice->is_playing(), c.rings_after_release);
    g().muted_string_mode = false;
  }
}

TEST_F(GuitarTest, CellsAreSilentOutsidePlayingModeButStillRegister) {
  app::Guitar* guitar = open();
  g().app_mode = Global::FREEZE_MODE;
  down(0, cell_point(4, 1));
  EXPECT_FALSE(guitar->grip(4, 1)->senar->is_playing());
  EXPECT_NE(g().current_senar_nodes.find("0"), nullptr);
  EXPECT_LT(heard_rms_db(), -80.0);
}

TEST_F(GuitarTest, ScaleGuideCoversTheScaleNotesAndNamesOthersOnlyWhilePressed) {
  g().load_appdata();
  Value& guide = g().appdata["guides"]["current_scale"];
  guide["active"] = true;
  guide["root"] = "C";
  guide["blue"] = "F#";
  guide["scale"] = Value(List{"C", "D", "E", "F", "F#", "G", "A", "B"});
  g().appdata["settings"]["fret_label"] = true;
  ASSERT_TRUE(g().save_appdata());
  app::Guitar* guitar = open();
  struct Case {
    int cell;  // on string 2 (B): cell k sounds B + k + 1 semitones
    const char* shown;
  };
  // C root, F# blue, E in the scale, C# outside it.
  const Case cases[] = {{0, "cover_root"}, {6, "cover_blue"}, {4, "cover"}, {1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    app::Grip* cell = guitar->grip(2, c.cell);
    for (const char* cover : {"cover", "cover_root", "cover_blue"})
      EXPECT_EQ(cell->find<scene::Node>(cover)->visible(), c.shown && std::string(c.shown) == cover)
          << cover;
    EXPECT_EQ(cell->note_name_pressed_can_show, c.shown == nullptr);
  }
  auto* pressed_name = guitar->grip(2, 1)->find<ui::Label>("note_name_pressed");
  EXPECT_EQ(pressed_name->text(), "C#");
  EXPECT_FALSE(pressed_name->visible());
  down(0, cell_point(2, 1));
  EXPECT_TRUE(pressed_name->visible());
  up(0);
  EXPECT_FALSE(pressed_name->visible());
}

// Counts the strikes of a voice by its restarts: the playback position falls back.
int strikes_over(app::Senar* voice, GuitarTest& t, int ticks) {
  int strikes = 0;
  double last = voice->player()->get_playback_position();
  for (int i = 0; i < ticks; ++i) {
    t.frames();
    t.listen(1.0 / 60.0);
    const double now = voice->player()->get_playback_position();
    if (now + 1e-9 < last) ++strikes;
    last = now;
  }
  return strikes;
}

TEST_F(GuitarTest, AutoStrumRestrikesEveryTenTicksAndKeepsItsCounterAcrossPresses) {
  app::Guitar* guitar = open();
  const Vec2 hold = centre_of("neck_setup/buttons/additional/autosrtum_mode");
  down(3, hold);
  EXPECT_TRUE(g().autostrum_mode);
  app::Grip* cell = guitar->grip(1, 2);
  down(0, cell_point(1, 2));
  // The first repeat on the 11th tick after the press, then every 10.
  int ticks_to_first = 0;
  double last = cell->senar->player()->get_playback_position();
  for (int i = 1; i <= 30 && ticks_to_first == 0; ++i) {
    frames();
    listen(1.0 / 60.0);
    const double now = cell->senar->player()->get_playback_position();
    if (now + 1e-9 < last) ticks_to_first = i;
    last = now;
  }
  EXPECT_EQ(ticks_to_first, 11);
  // Releasing the auto-strum button keeps the repeats of the held cell.
  up(3, hold);
  EXPECT_FALSE(g().autostrum_mode);
  EXPECT_EQ(strikes_over(cell->senar, *this, 40), 4);
  // A release stops them; the counter carries on at the next press.
  up(0);
  const int counter = cell->strum_timer;
  EXPECT_GT(counter, 0);
  EXPECT_EQ(strikes_over(cell->senar, *this, 30), 0);
  down(3, hold);
  down(0, cell_point(1, 2));
  EXPECT_EQ(cell->strum_timer, counter);
  int ticks = 0;
  last = cell->senar->player()->get_playback_position();
  for (int i = 1; i <= 20 && ticks == 0; ++i) {
    frames();
    listen(1.0 / 60.0);
    const double now = cell->senar->player()->get_playback_position();
    if (now + 1e-9 < last) ticks = i;
    last = now;
  }
  EXPECT_EQ(ticks, cell->strum_time_length - counter + 1);
}

TEST_F(GuitarTest, AutoStrumDisabledInTheGuideSettingsSaysSoAndCellsPlayOnce) {
  store([](Value& s) { s["autostrum"]["active"] = false; });
  app::Guitar* guitar = open();
  down(3, centre_of("neck_setup/buttons/additional/autosrtum_mode"));
  EXPECT_FALSE(g().autostrum_mode);
  EXPECT_EQ(app::popup().last_text(), "Auto Strumming disabled, please check your guide settings");
  down(0, cell_point(1, 0));
  EXPECT_EQ(strikes_over(guitar->grip(1, 0)->senar, *this, 30), 0);
}

TEST_F(GuitarTest, StopAllSilencesAHeldAutoStrumNoteOnlyUntilItsNextRepeat) {
  app::Guitar* guitar = open();
  down(3, centre_of("neck_setup/buttons/additional/autosrtum_mode"));
  down(0, cell_point(2, 3));
  app::Grip* cell = guitar->grip(2, 3);
  frames(3);
  listen(0.05);
  tap("neck_setup/buttons/gui/stop_all_sound");
  EXPECT_FALSE(cell->senar->is_playing());
  EXPECT_NE(g().current_senar_nodes.find("0"), nullptr);
  EXPECT_TRUE(cell->find<scene::Node>("senar_glow")->visible());
  listen(0.02);
  EXPECT_LT(heard_rms_db(0.02), -80.0);
  frames(10);
  EXPECT_TRUE(cell->senar->is_playing());
  EXPECT_GT(heard_rms_db(0.05), -40.0);
}

TEST_F(GuitarTest, TheScreensOwnStopSparesTheDistortionVoicesWhichStopAllSilencesToo) {
  app::Guitar* guitar = open();
  // Clean: the screen's stop ends the cells' voices and the open strings, and leaves the
  // touches, their glows and their registrations as they are.
  down(0, cell_point(1, 1));
  down(1, harmonic_point(2, 4));
  guitar->_on_op_pressed(4);
  app::Grip* normal = guitar->grip(1, 1);
  app::Grip* harmonic = guitar->grip(2, 4);  // over the 5th fret's node
  ASSERT_TRUE(normal->senar->is_playing() && harmonic->harmonic->is_playing());
  guitar->stop_all_sound();
  EXPECT_FALSE(normal->senar->is_playing());
  EXPECT_FALSE(harmonic->harmonic->is_playing());
  EXPECT_FALSE(guitar->open_string_player(4)->is_playing());
  EXPECT_TRUE(normal->find<scene::Node>("senar_glow")->visible());
  EXPECT_EQ(g().current_senar_nodes.size(), 2u);
  up(0);
  up(1);
  listen(0.05);
  EXPECT_LT(heard_rms_db(), -80.0);

  // Distortion: the screen's stop lets the distortion voices ring; stop-all ends them.
  guitar->fast_presset_switch();
  down(0, cell_point(1, 1));
  down(1, harmonic_point(2, 4));
  guitar->stop_all_sound();
  EXPECT_TRUE(normal->distortion->is_playing());
  EXPECT_TRUE(harmonic->distortion_harmonic->is_playing());
  EXPECT_GT(heard_rms_db(), -45.0);
  tap("neck_setup/buttons/gui/stop_all_sound");
  EXPECT_FALSE(normal->distortion->is_playing());
  EXPECT_FALSE(harmonic->distortion_harmonic->is_playing());
  EXPECT_EQ(g().current_senar_nodes.size(), 2u);
}

TEST_F(GuitarTest, StopAllAlsoEndsTheOpenStringsAndThePercussionPads) {
  store([](Value& s) { s["app_mode"] = Global::GITAR_FINGERSTYLE; });
  app::Guitar* guitar = open();
  guitar->_on_op_pressed(6);
  for (int n = 1; n <= 4; ++n) guitar->_on_perc_pressed(n);
  for (int n = 1; n <= 4; ++n) ASSERT_TRUE(guitar->percussion_player(n)->is_playing()) << n;
  EXPECT_GT(heard_rms_db(), -40.0);
  tap("neck_setup/buttons/gui/stop_all_sound");
  EXPECT_FALSE(guitar->open_string_player(6)->is_playing());
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(guitar->percussion_player(n)->is_playing()) << n;
  // The strings stop at once; the body they sounded in rings a few tens of milliseconds more.
  listen(0.1);
  EXPECT_LT(heard_rms_db(), -80.0);
}

TEST_F(GuitarTest, CellsBelowTheBarAreHiddenAndTheLastVisibleReachesTheBarExactly) {
  struct Case {
    bool expand;
    double zoom_slider;
  };
  for (const Case& c : {Case{false, 0}, Case{true, 0}, Case{true, 1.5}, Case{false, 2.5}}) {
    SCOPED_TRACE(testing::Message() << "expand " << c.expand << " zoom " << c.zoom_slider);
    store([&](Value& s) {
      s["expand"] = c.expand;
      s["neck_setup"]["neck_zoom"] = c.zoom_slider;
    });
    app::Guitar* guitar = open();
    const double bar = c.expand ? app::EXPANDED_BAR_HEIGHT : app::COMPACT_BAR_HEIGHT;
    const double bar_top_neck = guitar->camera()->screen_to_neck({0, 1280 - bar}).y;
    for (int s = 1; s <= 6; ++s) {
      app::Grip* last = nullptr;
      for (int k = 0; k < 25; ++k) {
        app::Grip* cell = guitar->grip(s, k);
        const bool below = cell->neck_top() > bar_top_neck + 1e-6;
        EXPECT_EQ(cell->visible(), !below) << "string " << s << " cell " << k;
        if (cell->visible()) last = cell;
      }
      ASSERT_NE(last, nullptr);
      // Its touch button ends on the bar's top edge; it has no harmonic strip.
      render::Rect r = last->touch_button()->frame_rect();
      EXPECT_NEAR(r.y + r.h, 1280 - bar, 1e-6);
      EXPECT_EQ(last->harm_button()->scale.y, 0.0);
      // A touch just above the bar (within the button, which starts below the harmonic zone of
      // the wire above) sounds the last cell; just below the bar, nothing.
      down(0, {r.center().x, 1280 - bar - std::min(2.0, r.h / 2)});
      EXPECT_TRUE(last->senar->is_playing());
      up(0);
      down(0, {r.center().x, 1280 - bar + 2});
      EXPECT_TRUE(g().current_senar_nodes.empty());
      up(0);
    }
  }
}

}  // namespace
}  // namespace tavrin::test
