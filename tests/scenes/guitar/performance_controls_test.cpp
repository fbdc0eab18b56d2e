// Open strings, percussion pads, the hold-to-use modes and the fast preset switch.

#include "platform/scene/animation_player.h"
#include "scenes/presets/preset_keys.h"
#include "tests/scenes/guitar/guitar_fixture.h"

namespace tavrin::test {
namespace {

using app::Global;

// Plays the guitar screen as a user would, by touches, taps and key events, and checks what
// follows in three places: the nodes' state, the global mode flags and the sound the mixer
// renders. Settings a test depends on are stored before open(), because the checks are about what
// the screen takes up from them. Hold-to-use modes are tested as pairs of press and release, with
// the effect looked for in between. The preset tests go on to the guitar bus, comparing its
// effects with the stored preset through two helpers, and check that open strings and cells change
// samples together with it.
TEST_F(GuitarTest, OpenStringsShowTheirTunedNoteAndSoundItAtTheTunedPitch) {
  struct Case {
    const char* s1;  // tuning index of string 1
    const char* s6;
    const char* label1;
    const char* label6;
    double hz1;
  };
  // The indices count semitones, with 12 as the standard tuning: on string 1, 13 is F4 and 14 is
  // F#4, while on string 6, 10 lies two semitones below E2, at D2.
  const Case cases[] = {{"12", "12", "E4", "E2", 329.628},
                        {"13", "10", "F4", "D2", 349.228},
                        {"14", "12", "F#4", "E2", 369.994}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s1);
    store([&](Value& s) {
      s["tunning"]["s1"] = c.s1;
      s["tunning"]["s6"] = c.s6;
    });
    app::Guitar* guitar = open();
    EXPECT_EQ(node<ui::Label>("neck_setup/buttons/open_string/op_1/Label")->text(), c.label1);
    EXPECT_EQ(node<ui::Label>("neck_setup/buttons/open_string/op_6/Label")->text(), c.label6);
    // The sample is recorded at E4, so the pitch scale is the wanted frequency over 329.628: 1 for
    // E4, about 1.0595 for F4 and about 1.1225 for F#4.
    EXPECT_NEAR(guitar->open_string_player(1)->get_pitch_scale(), c.hz1 / 329.628, 1e-4);
    guitar->_on_op_pressed(1);
    // Measured from the rendered sound, not read from the player. A semitone is 100 cents, so a
    // tolerance of 3 cannot take a neighbouring tuning for the right one.
    EXPECT_NEAR(cents_between(heard_hz(), c.hz1), 0.0, 3.0);
    guitar->_on_op_released(1);
    EXPECT_FALSE(guitar->open_string_player(1)->is_playing());
  }
}

TEST_F(GuitarTest, KeysOneToSixStrikeAndReleaseTheOpenStrings) {
  app::Guitar* guitar = open();
  // The second field is the pressed state: true strikes the string, and the same key with false
  // lets it go. Digit 5 is string 5, whose standard A2 is 110 Hz.
  tree->handle_input(input::KeyEvent{input::Key::Digit5, true, false});
  EXPECT_TRUE(guitar->open_string_player(5)->is_playing());
  EXPECT_NEAR(cents_between(heard_hz(), 110.0), 0.0, 3.0);
  tree->handle_input(input::KeyEvent{input::Key::Digit5, false, false});
  EXPECT_FALSE(guitar->open_string_player(5)->is_playing());
}

// One mouse cannot hold Mute and press a cell: on the desktop M, F and A hold those buttons.
TEST_F(GuitarTest, KeysMFAndAHoldMuteFretlessAndAutoAsAFingerWouldAndShowThemPressed) {
  store([](Value& s) { s["autostrum"]["active"] = true; });
  open();
  tap("neck_setup/buttons/gui/switch_presset");  // Metal: the distortion voices
  std::vector<std::string> starts;
  // The trace tells which sample file the mixer really started, so the checks on the muted and
  // plain voices do not rest on the mode flag alone.
  mixer->set_trace([&](const std::string& line) {
    if (line.starts_with("sample start ")) starts.push_back(line);
  });
  auto key = [&](input::Key k, bool pressed) {
    tree->handle_input(input::KeyEvent{k, pressed, false});
    frames();
  };
  // Gives the trace line of the one sample this press started. With none or several it gives the
  // count instead, such as "(0)" or "(2)", which holds no file path and so fails the searches
  // below. The list is cleared first, so earlier presses do not count.
  auto press_cell = [&] {
    starts.clear();
    down(0, cell_point(2, 3));
    frames();
    up(0);
    frames();
    return starts.size() == 1 ? starts[0] : std::string("(") + std::to_string(starts.size()) + ")";
  };
  auto* mute = node<ui::TouchButton>("neck_setup/buttons/additional/muted_mode");
  key(input::Key::LetterM, true);
  EXPECT_TRUE(mute->shows_pressed());
  // Metal is on and M is held, so the voice comes from the muted distortion set; the cell is on
  // string 2, hence 2.wav.
  EXPECT_NE(press_cell().find("sound/distortion_mute/2.wav"), std::string::npos);
  // A finger on the button as well: lifting it leaves the key's hold.
  down(1, centre_of("neck_setup/buttons/additional/muted_mode"));
  up(1);
  EXPECT_TRUE(g().muted_string_mode);
  // The finger has already gone, so the key is the last thing holding the button and its release
  // ends the mode.
  key(input::Key::LetterM, false);
  EXPECT_FALSE(mute->shows_pressed());
  EXPECT_FALSE(g().muted_string_mode);
  EXPECT_NE(press_cell().find("sound/distortion/2.wav"), std::string::npos);

  key(input::Key::LetterF, true);
  EXPECT_TRUE(
      node<ui::TouchButton>("neck_setup/buttons/additional/fretless_mode")->shows_pressed());
  EXPECT_TRUE(g().fretless_string_mode);
  key(input::Key::LetterF, false);
  EXPECT_FALSE(g().fretless_string_mode);
  key(input::Key::LetterA, true);
  EXPECT_TRUE(g().autostrum_mode);
  key(input::Key::LetterA, false);
  EXPECT_FALSE(g().autostrum_mode);
}

TEST_F(GuitarTest, QuickTogglesOpenAsStoredAndTheirIconsShowIt) {
  struct Case {
    bool whammy, sustain;
  };
  // The two mixed cases matter most: if the toggles read each other's setting, the case with both
  // on would still pass.
  for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(testing::Message() << "whammy " << c.whammy << " sustain " << c.sustain);
    store([&](Value& s) {
      s["whammy_bar"] = c.whammy;
      s["plektrum_sustain"] = c.sustain;
    });
    app::Guitar* guitar = open();
    ASSERT_NE(guitar, nullptr);
    EXPECT_EQ(guitar->gestures().whammybar_mode(), c.whammy);
    EXPECT_EQ(node<ui::ToggleButton>("btn_whammybar_mode")->pressed(), c.whammy);
    EXPECT_EQ(node<ui::ToggleButton>("btn_sustain_mode")->pressed(), c.sustain);
    EXPECT_EQ(node("btn_whammybar_mode/icon")->visible(), c.whammy);
    EXPECT_EQ(node("btn_sustain_mode/icon")->visible(), c.sustain);
    // Opening stores nothing new.
    g().load_appdata();
    // The reload above replaces the values in memory, so these compare what is in storage.
    EXPECT_EQ(g().appdata["settings"]["whammy_bar"].as_bool(), c.whammy);
    EXPECT_EQ(g().appdata["settings"]["plektrum_sustain"].as_bool(), c.sustain);
  }
}

TEST_F(GuitarTest, SustainLetsAReleasedOpenStringRingAndAPressRestartsIt) {
  store([](Value& s) { s["expand"] = true; });
  app::Guitar* guitar = open();
  // The quick toggle stores sustain at once.
  auto* sustain = node<ui::ToggleButton>("btn_sustain_mode");
  ASSERT_NE(sustain, nullptr);
  sustain->set_pressed(true);
  // Reading the document back drops whatever was only in memory, so the next check passes only if
  // the toggle itself saved the setting.
  g().load_appdata();
  EXPECT_TRUE(g().appdata["settings"]["plektrum_sustain"].as_bool());
  const Vec2 op3 = centre_of("neck_setup/buttons/open_string/op_3");
  down(0, op3);
  up(0, op3);
  listen(0.3);
  EXPECT_TRUE(guitar->open_string_player(3)->is_playing());
  // The finger left before the 0.3 s of listening, so a position beyond 0.25 s means the note went
  // on sounding without it.
  EXPECT_GT(guitar->open_string_player(3)->player()->get_playback_position(), 0.25);
  down(0, op3);
  frames();
  // A note that merely rang on would be past 0.25 s by now; a position near zero shows that the
  // press started the sample again.
  EXPECT_LT(guitar->open_string_player(3)->player()->get_playback_position(), 0.05);
  EXPECT_NEAR(cents_between(heard_hz(), 195.998), 0.0, 3.0);
}

TEST_F(GuitarTest, FretlessHeldTurnsEveryFretWireFretlessAndBackOnRelease) {
  open();
  const Vec2 b = centre_of("neck_setup/buttons/additional/fretless_mode");
  down(2, b);
  EXPECT_TRUE(g().fretless_string_mode);
  auto wires = tree->get_nodes_in_group("frets");
  // Must stop the test on a mismatch: with an empty group the loops would check nothing, and
  // wires[3] below would be out of range.
  ASSERT_EQ(wires.size(), 25u);
  for (scene::Node* w : wires)
    EXPECT_EQ(w->find<scene::AnimationPlayer>("anim")->current_animation(), "fretless");
  frames(20);
  up(2, b);
  EXPECT_FALSE(g().fretless_string_mode);
  for (scene::Node* w : wires)
    EXPECT_EQ(w->find<scene::AnimationPlayer>("anim")->current_animation(), "fret");
  // The animation's name changes at once on release, but the opacity is reached only as the
  // animation runs, so it is given frames before the last check.
  frames(20);
  EXPECT_DOUBLE_EQ(dynamic_cast<ui::Control*>(wires[3])->opacity, 1.0);
}

TEST_F(GuitarTest, MutedButtonHeldMakesCellsPlayTheirMutedVoice) {
  app::Guitar* guitar = open();
  const Vec2 b = centre_of("neck_setup/buttons/additional/muted_mode");
  down(2, b);
  EXPECT_TRUE(g().muted_string_mode);
  // Finger 2 is still on the button while finger 0 plays, as the voice depends on the mode at the
  // time of the press.
  down(0, cell_point(5, 1));
  EXPECT_TRUE(guitar->grip(5, 1)->muted->is_playing());
  up(2, b);
  EXPECT_FALSE(g().muted_string_mode);
}

// The guitar bus carries exactly the stored preset: its effects on with their stored values,
// every other effect off.
void expect_bus_carries(audio::Mixer& m, const std::string& preset_name) {
  SCOPED_TRACE(preset_name);
  const Value preset = app::global().appdata["presets"][preset_name];
  // Ends only this helper, not the calling test; it also keeps as_dict() below from being used on
  // a preset that is not there.
  ASSERT_TRUE(preset.is_dict());
  for (int pos = 0; pos < m.get_bus_effect_count(Global::GUITAR_BUS); ++pos) {
    const std::string name = m.get_bus_effect_name(Global::GUITAR_BUS, pos);
    const bool named = preset.as_dict().contains(name);
    EXPECT_EQ(m.is_bus_effect_enabled(Global::GUITAR_BUS, pos), named) << name;
    // An effect the preset does not name only has to be off; its parameters are not compared.
    if (!named) continue;
    for (const auto& [key, stored] : preset[name].as_dict()) {
      const app::PresetKey* k = app::find_preset_key(name, key);
      if (!k) continue;
      // The stored number is not always in the parameter's own terms, so it goes through
      // preset_param_value() before it is compared with the bus.
      EXPECT_NEAR(m.get_bus_effect_param(Global::GUITAR_BUS, pos, k->param),
                  app::preset_param_value(*k, stored.as_number()), 1e-6)
          << key;
    }
  }
}

// False means either that the effect is switched off or that the bus has none of that name.
bool bus_effect_on(audio::Mixer& m, const char* name) {
  for (int pos = 0; pos < m.get_bus_effect_count(Global::GUITAR_BUS); ++pos)
    if (m.get_bus_effect_name(Global::GUITAR_BUS, pos) == name)
      return m.is_bus_effect_enabled(Global::GUITAR_BUS, pos);
  return false;
}

TEST_F(GuitarTest, FastSwitchGoesToMetalWithDistortionSamplesThenBackToClean) {
  app::Guitar* guitar = open();
  // The finger stays down through the switch, so that a clean note is sounding for the switch to
  // stop.
  down(0, cell_point(1, 1));
  tap("neck_setup/buttons/gui/switch_presset");
  EXPECT_EQ(app::popup().last_text(), "Changed to Metal");
  expect_bus_carries(*mixer, "Metal");
  EXPECT_TRUE(g().is_distortion_mode);
  EXPECT_EQ(guitar->open_string_player(2)->sample(), "sound/distortion/2.wav");
  // The switch stops what sounded; a new press plays the distortion voice.
  EXPECT_FALSE(guitar->grip(1, 1)->senar->is_playing());
  up(0);
  down(0, cell_point(1, 1));
  EXPECT_TRUE(guitar->grip(1, 1)->distortion->is_playing());
  up(0);

  tap("neck_setup/buttons/gui/switch_presset");
  EXPECT_EQ(app::popup().last_text(), "Changed to Clean");
  expect_bus_carries(*mixer, "Clean");
  EXPECT_FALSE(g().is_distortion_mode);
  EXPECT_EQ(guitar->open_string_player(2)->sample(), "sound/clean/2.wav");
  EXPECT_EQ(g().current_preset_switch_pos, 0);
}

TEST_F(GuitarTest, FingerstyleShowsThePadsAndItsSwitchRefusesMetalForCleanWithNylonSamples) {
  store([](Value& s) {
    s["app_mode"] = Global::GITAR_FINGERSTYLE;
    s["percussion_button"]["perc_2"] = "gong";
  });
  app::Guitar* guitar = open();
  EXPECT_TRUE(node<scene::Node>("neck_setup/buttons/percussion")->is_visible_in_tree());
  EXPECT_FALSE(node<scene::Node>("neck_setup/buttons/additional")->is_visible_in_tree());
  EXPECT_TRUE(node<scene::Node>("neck_setup/setup/btn_percussion_setting")->visible());
  // Each pad reads as the drum it plays.
  const char* labels[] = {"Hi-hat", "Gong", "Kick", "Wood 3"};
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(node<ui::Label>("neck_setup/buttons/percussion/perc_" + std::to_string(n) + "/Label")
                  ->text(),
              labels[n - 1]);
  EXPECT_EQ(guitar->percussion_player(2)->sample(), "sound/percussion/gong.wav");
  tap("neck_setup/buttons/percussion/perc_3");
  EXPECT_TRUE(guitar->percussion_player(3)->is_playing());
  // A player can count as playing and still be inaudible, so the level of the rendered sound is
  // checked as well.
  EXPECT_GT(heard_rms_db(0.1), -40.0);

  // Metal names effects this guitar does not take, as the preset list and the panel say.
  tap("neck_setup/buttons/gui/switch_presset");
  EXPECT_EQ(app::popup().last_text(), "[Metal] does not suit this guitar. Changed to Clean");
  EXPECT_FALSE(bus_effect_on(*mixer, "Delay"));
  EXPECT_FALSE(g().is_distortion_mode);
  EXPECT_EQ(guitar->open_string_player(1)->sample(), "sound/nylon/1.wav");
  EXPECT_EQ(guitar->grip(1, 0)->senar->sample(), "sound/nylon/1.wav");
}

TEST_F(GuitarTest, ChoosingAPresetInThePanelMakesTheFastSwitchReturnToThePresetBefore) {
  g().load_appdata();
  g().appdata["presets"]["Warm"] = Value(Dict{{"Reverb", Dict{{"reverb_wet", 0.3}}}});
  // "Gone" is listed but has no entry under "presets". The buttons are numbered by place in this
  // list, which makes Warm preset_2.
  g().appdata["current_presets"] = Value(List{"Clean", "Metal", "Warm", "Gone"});
  ASSERT_TRUE(g().save_appdata());
  app::Guitar* guitar = open();
  tap("neck_setup/buttons/gui/btn_preset");
  ASSERT_TRUE(node<scene::Node>("neck_setup/preset_container")->visible());
  EXPECT_EQ(g().app_mode, Global::FREEZE_MODE);
  EXPECT_EQ(node<ui::Button>("neck_setup/preset_container/list/preset_2")->text(), "Warm");
  // The name no longer stored is not offered.
  EXPECT_EQ(node<ui::Button>("neck_setup/preset_container/list/preset_3"), nullptr);
  tap("neck_setup/preset_container/list/preset_2");
  EXPECT_EQ(app::popup().last_text(), "Changed to Warm");
  EXPECT_TRUE(bus_effect_on(*mixer, "Reverb"));
  // The choice closes the panel: the neck plays.
  EXPECT_FALSE(node<scene::Node>("neck_setup/preset_container")->visible());
  EXPECT_EQ(g().app_mode, Global::SOLO_MODE);
  // The switch list is now the preset before and the chosen one, Clean at 0 and Warm at 1. From 1
  // the next switch wraps round to 0.
  EXPECT_EQ(g().current_preset_switch_pos, 1);
  // The fast switch now goes back to Clean (the preset used before), then to Warm.
  guitar->fast_presset_switch();
  EXPECT_EQ(app::popup().last_text(), "Changed to Clean");
  guitar->fast_presset_switch();
  EXPECT_EQ(app::popup().last_text(), "Changed to Warm");
  // Choosing the one already in use changes nothing in the list.
  guitar->apply_preset_from_panel("Warm");
  EXPECT_EQ(app::fast_switch_list(),
            (std::vector<std::optional<std::string>>{std::string("Clean"), std::string("Warm")}));
  // A name no longer stored is no preset: Clean takes its place, and says so.
  guitar->apply_preset_from_panel("Gone");
  EXPECT_EQ(app::popup().last_text(), "[Gone] was deleted. Changed to Clean");
  EXPECT_FALSE(bus_effect_on(*mixer, "Reverb"));
  expect_bus_carries(*mixer, "Clean");
}

}  // namespace
}  // namespace tavrin::test
