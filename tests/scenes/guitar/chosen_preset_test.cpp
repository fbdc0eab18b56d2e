// The sound the player chose stays the sound heard: across the guitar screen's starts (other
// screens, a type switch and back) and restarts, marked in the preset panel; a preset that was
// deleted or does not suit the type gives way to Clean and says so.

#include <set>

#include "scenes/guitar/chosen_preset.h"
#include "scenes/presets/prepare_preset.h"
#include "scenes/recorder/record_playlist.h"
#include "scenes/settings/guide_setting.h"
#include "scenes/settings/help.h"
#include "scenes/settings/setting.h"
#include "tests/scenes/guitar/guitar_fixture.h"

namespace tavrin::test {
namespace {

using app::Global;

// Collects the names of the effects switched on along the guitar bus. An effect that sits on the
// bus but is disabled is left out, and chain order is lost, so tests compare only which effects
// are heard.
std::set<std::string> effects_on(audio::Mixer& m) {
  std::set<std::string> on;
  for (int pos = 0; pos < m.get_bus_effect_count(Global::GUITAR_BUS); ++pos)
    if (m.is_bus_effect_enabled(Global::GUITAR_BUS, pos))
      on.insert(m.get_bus_effect_name(Global::GUITAR_BUS, pos));
  return on;
}

class ChosenPresetTest : public GuitarTest {
 protected:
  // The base SetUp goes first because the lines after it use its tree. The other screens are
  // registered here so that leave_and_return can change to them by name.
  void SetUp() override {
    GuitarTest::SetUp();
    app::register_setting_screen(*tree);
    app::register_help_screen(*tree);
    app::register_guide_setting_screen(*tree);
    app::register_record_playlist_screen(*tree);
    app::register_preset_screens(*tree);
    g().load_appdata();
    g().appdata["presets"]["Warm"] = Value(Dict{{"Reverb", Dict{{"reverb_wet", 0.3}}}});
    // The order matters: panel buttons count from 0, so preset_1 is Metal. "Lead" is not among
    // these presets, which lets a later case use it as a deleted one.
    g().appdata["current_presets"] = Value(List{"Clean", "Metal", "Warm"});
    ASSERT_TRUE(g().save_appdata());
  }
  // Reloads appdata first, so a choice that was set in memory but never saved does not pass. The
  // result is a reference: compare or copy it before the next load.
  const std::string& stored_choice(int type) {
    g().load_appdata();
    return g().appdata["settings"]["chosen_preset"][std::to_string(type)].as_text();
  }
  // The panel's preset buttons that show lit, by caption.
  std::vector<std::string> lit_in_panel() {
    tap("neck_setup/buttons/gui/btn_preset");
    std::vector<std::string> lit;
    auto* list = node<ui::Control>("neck_setup/preset_container/list");
    for (const auto& c : list->children())
      if (auto* b = dynamic_cast<ui::Button*>(c.get()); b && b->shows_pressed())
        lit.push_back(b->text());
    // The same button closes the panel again. Left open, the next tap on btn_preset would close it
    // instead of opening it.
    tap("neck_setup/buttons/gui/btn_preset");
    return lit;
  }
  void leave_and_return(const char* screen) {
    tree->change_scene(screen);
    tree->flush();
    frames(2);
    open();
  }
};

TEST_F(ChosenPresetTest, APresetChosenInThePanelIsInForceAfterEveryScreenAndMarked) {
  open();
  EXPECT_TRUE(lit_in_panel().empty()) << "nothing chosen yet";
  tap("neck_setup/buttons/gui/btn_preset");
  tap("neck_setup/preset_container/list/preset_1");  // Metal
  EXPECT_EQ(stored_choice(Global::GITAR_LISTRIK), "Metal");
  // Metal is not chosen again inside the loop, so every round depends on the choice surviving the
  // one before.
  for (const char* other : {"scenes/setting", "scenes/help", "scenes/guide_setting",
                            "scenes/record_playlist", "scenes/prepare_preset"}) {
    SCOPED_TRACE(other);
    leave_and_return(other);
    // Metal shows in two places: Delay is its only bus effect, while its distortion is seen in the
    // mode flag and in the string's sample.
    EXPECT_EQ(effects_on(*mixer), (std::set<std::string>{"Delay"}));
    EXPECT_TRUE(g().is_distortion_mode);
    EXPECT_EQ(screen()->open_string_player(6)->sample(), "sound/distortion/6.wav");
    EXPECT_EQ(lit_in_panel(), (std::vector<std::string>{"Metal"}));
  }
  // The fast switch goes on from Metal: to the preset used before it.
  tap("neck_setup/buttons/gui/switch_presset");
  EXPECT_EQ(app::popup().last_text(), "Changed to Clean");
  // The fast switch counts as a choice too and replaces the stored Metal.
  EXPECT_EQ(stored_choice(Global::GITAR_LISTRIK), "Clean");
}

TEST_F(ChosenPresetTest, EachTypeKeepsItsOwnChoiceAcrossATypeSwitch) {
  open();
  screen()->apply_preset_from_panel("Metal");
  store([](Value& s) { s["app_mode"] = Global::GITAR_FINGERSTYLE; });
  open();
  // Fingerstyle has its own choice, none yet: Metal is not forced on it.
  EXPECT_TRUE(effects_on(*mixer).empty());
  EXPECT_EQ(app::popup().last_text().find("does not suit"), std::string::npos);
  screen()->apply_preset_from_panel("Warm");
  EXPECT_EQ(effects_on(*mixer), (std::set<std::string>{"Reverb"}));
  store([](Value& s) { s["app_mode"] = Global::GITAR_LISTRIK; });
  open();
  // Warm was applied last, yet electric returns to Metal, because choices are stored under the
  // type's number.
  EXPECT_EQ(effects_on(*mixer), (std::set<std::string>{"Delay"}));
  EXPECT_TRUE(g().is_distortion_mode);
  store([](Value& s) { s["app_mode"] = Global::GITAR_FINGERSTYLE; });
  open();
  EXPECT_EQ(effects_on(*mixer), (std::set<std::string>{"Reverb"}));
  EXPECT_EQ(lit_in_panel(), (std::vector<std::string>{"Warm"}));
}

TEST_F(ChosenPresetTest, AStoredChoiceThatCannotApplyGivesWayToCleanWithANotice) {
  // stored is written before the screen opens; heard, notice and kept are what must be found
  // afterwards.
  struct Case {
    const char* name;
    int type;
    const char* stored;
    std::set<std::string> heard;
    const char* notice;  // "" for none
    const char* kept;
  };
  const Case cases[] = {
      {"nothing chosen", Global::GITAR_LISTRIK, "", {}, "", ""},
      {"a stored preset", Global::GITAR_LISTRIK, "Warm", {"Reverb"}, "", "Warm"},
      {"a deleted preset",
       Global::GITAR_LISTRIK,
       "Lead",
       {"Chorus", "EQ"},
       "[Lead] was deleted. Changed to Clean",
       "Clean"},
      {"suits fingerstyle", Global::GITAR_FINGERSTYLE, "Warm", {"Reverb"}, "", "Warm"},
      // Clean itself does not suit fingerstyle (its chorus): no effect at all.
      {"does not suit fingerstyle",
       Global::GITAR_FINGERSTYLE,
       "Metal",
       {},
       "[Metal] does not suit this guitar. Changed to Clean",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store([&](Value& s) {
      s["app_mode"] = c.type;
      s["chosen_preset"][std::to_string(c.type)] = c.stored;
    });
    // The popup's last text carries over between cases, so a known marker is set first. If it is
    // still there after open(), no notice was shown.
    app::popup().show_popup("before");
    open();
    EXPECT_EQ(effects_on(*mixer), c.heard);
    // An empty notice has a null first character, so the marker is expected instead.
    EXPECT_EQ(app::popup().last_text(), *c.notice ? c.notice : "before");
    // The fallback is saved as well as heard: a stored "Lead" reads back as "Clean".
    EXPECT_EQ(stored_choice(c.type), c.kept);
    // Also holds for the refused Metal, whose distortion must not be left on.
    EXPECT_FALSE(g().is_distortion_mode);
  }
}

}  // namespace
}  // namespace tavrin::test
