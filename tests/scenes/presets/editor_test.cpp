// The preset editor: what it starts with, what its knobs do to the preset bus, saving and its
// notices, opening a stored preset, the test strings, and leaving.

#include <algorithm>
#include <charconv>

#include "platform/audio/effects/effect_factory.h"
#include "platform/core/number_text.h"
#include "scenes/presets/preset_keys.h"
#include "tests/scenes/presets/presets_fixture.h"
#include "tests/support/sound_measures.h"

namespace tavrin::test {
namespace {

using app::Global;
using app::ParamSelector;
using app::ParamSlider;
using app::PresetEditor;

// Anything but a dict yields an empty list, so a preset that was never stored shows up as a
// mismatch of keys. The keys come in the dict's own order, which the tests compare as well.
std::vector<std::string> keys_of(const Value& dict) {
  return dict.is_dict() ? dict.as_dict().keys() : std::vector<std::string>{};
}

// The shortest text that reads back as the number.
template <class T>
std::string shortest(T x) {
  // Without a format argument std::to_chars writes the shortest text that round-trips. For a
  // double that is at most 24 characters, as in -2.2250738585072014e-308, so 32 hold it. No
  // terminator is written, hence the string is built from the two pointers.
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
}

// Drives the editor as a player would: open one, switch effects on, name the preset, save. The
// helpers act on editor(), so an editor must be open before they are called; what a save did is
// then read from notice(), screen() and stored().
class EditorTest : public PresetsTest {
 protected:
  PresetEditor* open_new() { return open_editor(Global::PRESET_NEW_MODE); }
  // Presses the toggles in the order given. Each switch-on brings up its own effect's window in
  // place of the one before, so the last effect named is the one whose window shows.
  void switch_on(std::initializer_list<const char*> effects) {
    for (const char* e : effects) editor()->toggle(e)->set_pressed(true);
  }
  void name(const std::string& text) { editor()->name_field()->replace_text_by_user(text); }
  void save() {
    tap("generate");
    // The save is checked only after a frame has run, since a successful one also changes the
    // screen.
    frames();
  }
};

// Walks the table of preset keys and looks each one up by name inside its effect's window, so a
// key without a control, or a control named otherwise, fails under that key's trace.
TEST_F(EditorTest, EveryStoredKeyHasOneControlStartingAtThePresetBusResetValue) {
  PresetEditor* e = open_new();
  ASSERT_NE(e, nullptr);
  int sliders = 0, selectors = 0;
  for (const app::PresetKey& k : app::preset_keys()) {
    SCOPED_TRACE(std::string(k.key));
    app::EffectWindow* w = e->window(k.effect);
    ASSERT_NE(w, nullptr);
    scene::Node* c = w->find_child(k.key);
    if (auto* s = dynamic_cast<ParamSlider*>(c)) {
      ++sliders;
      // The tolerance grows with the value: 250 may be off by 0.00025, while anything up to 1 may
      // be off by 0.000001.
      EXPECT_NEAR(s->value(), bus_param(k.effect, k.param),
                  1e-6 * std::max(1.0, std::abs(s->value())));
      EXPECT_EQ(s->caption()->text(), number_text(s->value()));
      EXPECT_NE(s->knob(), nullptr);
    } else if (auto* sel = dynamic_cast<ParamSelector*>(c)) {
      ++selectors;
      EXPECT_EQ(sel->selected(), bus_param(k.effect, k.param));
    } else {
      ADD_FAILURE() << "no control";
    }
  }
  // Together the two counts cover 52 keys. A key added to the table or taken from it has to be
  // counted here too.
  EXPECT_EQ(sliders, 49);
  EXPECT_EQ(selectors, 3);
  // Nothing is on and no window is shown until an effect is switched on.
  for (const auto* t : e->offered_toggles()) EXPECT_FALSE(t->pressed()) << t->name();
  EXPECT_EQ(e->offered_toggles().size(), 12u);
  // Only the effect windows among the container's children have to be hidden; its other children
  // may show.
  for (const auto& c : e->find<ui::Control>("window")->children()) {
    if (dynamic_cast<app::EffectWindow*>(c.get())) {
      EXPECT_FALSE(c->visible()) << c->name();
    }
  }
}

// The range and the default come from the effect's own parameter list, looked up by the parameter
// name in the key table, so a knob cannot drift from what the effect accepts.
TEST_F(EditorTest, EveryKnobSpansItsEffectsRangeInTheNumbersTheEffectIsWrittenWith) {
  PresetEditor* e = open_new();
  ASSERT_NE(e, nullptr);
  for (const app::PresetKey& k : app::preset_keys()) {
    SCOPED_TRACE(std::string(k.key));
    const std::span<const audio::ParamInfo> params = audio::effect_params(k.effect);
    const auto info = std::find_if(params.begin(), params.end(),
                                   [&](const audio::ParamInfo& p) { return p.name == k.param; });
    // Stops the test here, because info is dereferenced below and must not be the end of the list.
    ASSERT_NE(info, params.end());
    auto* s = dynamic_cast<ParamSlider*>(e->window(k.effect)->find_child(k.key));
    if (!s) {
      // A key without a slider must be marked as a switch; it has no range to compare.
      EXPECT_TRUE(k.is_switch);
      continue;
    }
    // Compared as shortest text, a float and a double written with the same number agree: both
    // give 0.2, although the float widened to a double is about 0.200000003.
    EXPECT_EQ(shortest(s->min_value()), shortest(info->min));
    EXPECT_EQ(shortest(s->max_value()), shortest(info->max));
    EXPECT_EQ(shortest(s->value()), shortest(info->default_value));
  }
  // Untouched, a pan the effect starts at 0.2 is stored as 0.2, not as the float nearest it.
  switch_on({"Delay", "Limiter"});
  name("Round");
  save();
  const Value preset = stored()["presets"]["Round"];
  EXPECT_EQ(preset["Delay"]["delay_tap1Pan"].as_number(), 0.2);
  EXPECT_EQ(preset["Delay"]["delay_tap2Pan"].as_number(), -0.4);
  EXPECT_EQ(preset["Limiter"]["limiter_ceilingDb"].as_number(), -0.1);
}

TEST_F(EditorTest, EachControlIsCaptionedWithItsTitleAndItsEffectsUnit) {
  PresetEditor* e = open_new();
  ASSERT_NE(e, nullptr);
  // The micro sign below is spelled as its two UTF-8 bytes. The hex escape ends at the s only
  // because s is no hex digit; a letter from a to f there would be read as part of the escape.
  const struct {
    const char* effect;
    const char* key;
    std::string_view caption;
  } cases[] = {
      {"Amplify", "amplify_volume_db", "Volume (dB)"},
      {"Compressor", "compressor_attack_us", "Attack (\xC2\xB5s)"},
      {"Compressor", "compressor_ratio", "Ratio"},
      {"Delay", "delay_tap1_active", "Tap 1"},
      {"Delay", "delay_feedbackLowpass", "Feedback low-pass (Hz)"},
      {"EQ", "eq_1000hz", "1 kHz (dB)"},
      {"Filter", "filter_Db", "Slope (0: 6 ... 3: 24 dB/oct)"},
      {"Panner", "panner_pan", "Pan (left -1, right 1)"},
      {"StereoEnhance", "stereo_timePullOutMs", "Time pull-out (ms)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    scene::Node* control = e->window(c.effect)->find_child(c.key);
    if (auto* s = dynamic_cast<ParamSlider*>(control)) {
      // The title is kept in the control's param. The control's caption() is another text, the one
      // that shows the current value.
      EXPECT_EQ(s->param.title, c.caption);
    } else if (auto* sel = dynamic_cast<ParamSelector*>(control)) {
      EXPECT_EQ(sel->param.title, c.caption);
    } else {
      ADD_FAILURE() << "no control";
    }
  }
}

// One editor goes through each refusal in turn. The missing effect is reported before the missing
// name, so the first save must be made with nothing switched on.
TEST_F(EditorTest, SavingRefusesNoEffectAnEmptyNameAndATakenNameThenAcceptsAnotherCase) {
  const Value before = stored()["presets"];
  open_new();
  save();
  EXPECT_EQ(notice(), PresetEditor::NO_EFFECT);  // even with the name field empty
  switch_on({"Amplify"});
  save();
  EXPECT_EQ(notice(), PresetEditor::NO_NAME);
  // A name of blanks alone counts as empty.
  name("   ");
  save();
  EXPECT_EQ(notice(), PresetEditor::NO_NAME);
  name("Clean");
  save();
  EXPECT_EQ(notice(), "[Clean] is available. Please use other name.");
  EXPECT_EQ(screen(), PresetEditor::PATH);
  // The whole set of presets is compared, so a refused save that added or altered anything is
  // caught.
  EXPECT_EQ(stored()["presets"], before);

  // Names are told apart by case, so this one is stored beside the existing preset and must leave
  // that one as it was.
  name("clean");
  save();
  EXPECT_EQ(notice(), "[clean] saved.");
  EXPECT_EQ(screen(), app::PREPARE_PRESET_SCREEN);
  const Value after = stored();
  EXPECT_EQ(keys_of(after["presets"]), (std::vector<std::string>{"Clean", "Metal", "clean"}));
  EXPECT_EQ(after["presets"]["Clean"], before["Clean"]);
  // A new preset starts inactive.
  EXPECT_EQ(after["current_presets"], Value(List{"Clean", "Metal"}));
}

// The order of the stored groups is fixed by the screen, not by the order of switching on.
// Comparing the key lists as vectors checks the order along with the contents.
TEST_F(EditorTest, GroupsFollowTheToggleOrderAndKeysTheWindowOrder) {
  open_new();
  // Switched on in another order than they stand.
  switch_on({"Reverb", "Distortion", "Delay", "Amplify"});
  name("Order");
  save();
  const Value preset = stored()["presets"]["Order"];
  EXPECT_EQ(keys_of(preset),
            (std::vector<std::string>{"Amplify", "Delay", "Distortion", "Reverb"}));
  EXPECT_EQ(keys_of(preset["Delay"]),
            (std::vector<std::string>{"delay_dry", "delay_tap1_active", "delay_tap1DelayMs",
                                      "delay_tap1LevelDb", "delay_tap1Pan", "delay_tap2_active",
                                      "delay_tap2DelayMs", "delay_tap2LevelDb", "delay_tap2Pan",
                                      "delay_feedback_active", "delay_feedbackDelayMs",
                                      "delay_feedbackLevelDb", "delay_feedbackLowpass"}));
  EXPECT_EQ(keys_of(preset["Reverb"]),
            (std::vector<std::string>{"reverb_roomSize", "reverb_damping", "reverb_spread",
                                      "reverb_hiPass", "reverb_dry", "reverb_wet"}));
  // Distortion has no stored controls, so its group is empty; that the group exists is what
  // records the effect as on.
  EXPECT_EQ(preset["Distortion"], Value(Dict{}));
  // Untouched controls store what the bus was reset to.
  EXPECT_EQ(preset["Delay"]["delay_tap1DelayMs"].as_number(), 250);
  EXPECT_EQ(preset["Delay"]["delay_feedback_active"].as_number(), 0);
}

TEST_F(EditorTest, ADistortionOnlyPresetIsStoredWithOneEmptyGroup) {
  open_new();
  switch_on({"Distortion"});
  EXPECT_EQ(editor()->window("Distortion")->find<ui::Label>("Label")->text(), "Distortion Active");
  name("Crunch");
  save();
  EXPECT_EQ(notice(), "[Crunch] saved.");
  EXPECT_EQ(stored()["presets"]["Crunch"], Value(Dict{{"Distortion", Dict{}}}));
}

// The bus follows a knob whether its effect is on or off, whereas saving goes by the toggles:
// Amplify is turned to -3 while off and still leaves no group in the stored preset.
TEST_F(EditorTest, AKnobTurnsItsSliderAndTheBusAtOnceAndAnOffEffectIsNotStored) {
  PresetEditor* e = open_new();
  switch_on({"Amplify"});
  ParamSlider* volume = e->slider("amplify_volume_db");
  turn_to(volume, 6);
  EXPECT_DOUBLE_EQ(volume->value(), 6);
  EXPECT_EQ(volume->caption()->text(), "6");
  EXPECT_DOUBLE_EQ(bus_param("Amplify", "volume_db"), 6);
  EXPECT_TRUE(bus_on("Amplify"));

  // Switched off, its window stays; a knob turned there still sets the bus at once.
  e->toggle("Amplify")->set_pressed(false);
  EXPECT_FALSE(bus_on("Amplify"));
  EXPECT_TRUE(e->window("Amplify")->visible());
  turn_to(volume, -3);
  EXPECT_DOUBLE_EQ(bus_param("Amplify", "volume_db"), -3);
  switch_on({"Delay"});  // its window alone is shown now
  EXPECT_FALSE(e->window("Amplify")->visible());
  EXPECT_TRUE(e->window("Delay")->visible());
  name("No amp");
  save();
  EXPECT_EQ(keys_of(stored()["presets"]["No amp"]), (std::vector<std::string>{"Delay"}));
}

TEST_F(EditorTest, InAScrolledWindowTheKnobTurnsWhileTheTrackScrolls) {
  PresetEditor* e = open_new();
  switch_on({"Delay"});
  app::EffectWindow* w = e->window("Delay");
  ASSERT_GT(w->max_scroll().y, 0);  // thirteen controls do not fit
  ParamSlider* dry = e->slider("delay_dry");
  // A finger on the track dragged upward scrolls the window and changes no value.
  const render::Rect r = dry->frame_rect();
  // A point 60% across the card and three quarters down it, which lies on the slider's track and
  // not on its knob.
  const Vec2 on_track{r.x + r.w * 0.6, r.y + r.h * 0.75};
  down(1, on_track);
  frames();
  // The finger climbs 200 in ten moves with a frame after each, so the window sees a gradual drag
  // and not a single jump.
  for (int i = 1; i <= 10; ++i) {
    move(1, on_track - Vec2{0, 20.0 * i});
    frames();
  }
  up(1, on_track);
  frames();
  EXPECT_GT(w->scroll().y, 100);
  EXPECT_EQ(dry->value(), 1);
  // A drag on a knob turns it and leaves the window where it is.
  ParamSlider* tap2 = e->slider("delay_tap2DelayMs");
  // Brings the lower card into view first. The scroll position is noted after that, so the check
  // below sees only what the knob drag does.
  w->ensure_visible(*tap2);
  const Vec2 scrolled = w->scroll();
  drag_knob(tap2->knob(), {{160, 20}});  // held below: toward the minimum, 1 degree an event
  EXPECT_EQ(w->scroll(), scrolled);
  // Twenty events of 1 degree turn the knob back by 20 of its 300 degrees. The range spans 1500
  // ms, so a degree is worth 5 ms and 500 falls to 400.
  EXPECT_DOUBLE_EQ(tap2->value(), 500 - 20 * 1500.0 / 300);
  EXPECT_DOUBLE_EQ(bus_param("Delay", "tap2_delay_ms"), tap2->value());
}

TEST_F(EditorTest, ASliderTakesTheValueWhereItsTrackIsTouchedOrDraggedToEitherEnd) {
  PresetEditor* e = open_new();
  switch_on({"Delay"});
  app::EffectWindow* w = e->window("Delay");
  ParamSlider* tap2 = e->slider("delay_tap2DelayMs");
  w->ensure_visible(*tap2);
  frames();
  const render::Rect track = *tap2->track;
  const render::Rect card = tap2->frame_rect();
  // The track is given in the slider's own units and the touch in screen units; the drawn width
  // over the slider's own width converts one to the other.
  const double scale = card.w / tap2->size.x;
  // Ratio 0 is the track's left end and 1 its right end. Values outside that range put the finger
  // beyond the track, as the drags past either end need.
  auto at = [&](double ratio) {
    return Vec2{card.x + (track.x + ratio * track.w) * scale,
                card.y + (track.y + track.h / 2) * scale};
  };
  const double lo = tap2->min_value(), hi = tap2->max_value();
  struct Case {
    const char* name;
    std::vector<double> path;  // the finger's places along the track, down first
    double value;
  };
  const Case cases[] = {
      {"click", {0.25}, lo + 0.25 * (hi - lo)},
      {"drag to the far end and past it", {0.5, 0.6, 1.0, 1.4}, hi},
      {"drag to the start and past it", {0.5, 0.4, 0.0, -0.5}, lo},
  };
  // The cases share one slider without a reset between them. That works because the touched place
  // sets the value outright, whatever the case before left behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec2 scrolled = w->scroll();
    down(1, at(c.path.front()));
    frames();
    for (size_t i = 1; i < c.path.size(); ++i) {
      move(1, at(c.path[i]));
      frames();
    }
    up(1, at(c.path.back()));
    frames();
    // The slider settles on whole steps, so it may miss the exact place by half a step; the 1e-9
    // covers rounding in the arithmetic. A touch at 0.25 lands 375 ms above the minimum of a 1500
    // ms range.
    EXPECT_NEAR(tap2->value(), c.value, tap2->step() / 2 + 1e-9);
    EXPECT_EQ(w->scroll(), scrolled);
    // What is heard, what the caption says and where the knob points agree.
    EXPECT_DOUBLE_EQ(bus_param("Delay", "tap2_delay_ms"), tap2->value());
    EXPECT_EQ(tap2->caption()->text(), number_text(tap2->value()));
    EXPECT_NEAR(tap2->knob()->angle(), tap2->ratio() * 300, 1e-6);
  }
}

TEST_F(EditorTest, TheWheelTurnsTheKnobUnderThePointerAndScrollsTheWindowElsewhere) {
  PresetEditor* e = open_new();
  switch_on({"Delay"});
  app::EffectWindow* w = e->window("Delay");
  ParamSlider* dry = e->slider("delay_dry");
  const double before = dry->value();
  auto wheel = [&](Vec2 p, double steps) {
    tree->handle_input(input::WheelEvent{p, steps});
    frames();
  };
  const Vec2 knob = dry->knob()->frame_rect().center();
  wheel(knob, -3);  // toward the user: down, 10 degrees a notch
  // Three notches down are 30 of 300 degrees, a tenth of the slider's range.
  EXPECT_NEAR(dry->value(), before - 30.0 / 300 * (dry->max_value() - dry->min_value()), 1e-9);
  EXPECT_DOUBLE_EQ(bus_param("Delay", "dry"), dry->value());
  // A hundred notches would be 1000 degrees, far past the end, so the value and the angle must
  // both stop at their maximum.
  wheel(knob, 100);
  EXPECT_EQ(dry->value(), dry->max_value());
  EXPECT_EQ(dry->knob()->angle(), 300);
  EXPECT_EQ(w->scroll().y, 0) << "the knob took every notch";
  // On the card's title the window scrolls.
  const render::Rect card = dry->frame_rect();
  // This works on the card's frame read just above, while the window is still unscrolled; after a
  // scroll the same point would lie on something else.
  wheel({card.x + card.w / 2, card.y + 20}, -2);
  EXPECT_EQ(w->scroll().y, 2 * ui::ScrollContainer::WHEEL_STEP);
  EXPECT_EQ(dry->value(), dry->max_value());
}

TEST_F(EditorTest, EditModeShowsAndAppliesTheStoredPresetAndSavingDropsWhatWasSwitchedOff) {
  // The stored preset lists Reverb ahead of Delay, the reverse of the screen, and holds a key and
  // an effect the editor has no control for. Opening it must pass over both.
  store([](Value& d) {
    d["presets"].dict().set(
        "Warm", Value(Dict{{"Reverb", Dict{{"reverb_wet", 0.3}, {"reverb_roomSize", 0.95}}},
                           {"Delay", Dict{{"delay_tap1DelayMs", 420},
                                          {"delay_tap2_active", 0},
                                          {"delay_no_such_key", 5}}},
                           {"Wah", Dict{{"wah_rate", 1}}}}));
  });
  PresetEditor* e = open_editor(Global::PRESET_EDIT_MODE, "Warm");
  ASSERT_TRUE(e->edit_mode());
  EXPECT_EQ(e->name_field()->text(), "Warm");
  // The name is fixed while editing, so saving writes back under the same name and is not refused
  // as a name already taken.
  EXPECT_TRUE(e->name_field()->read_only);
  EXPECT_TRUE(node("share_text")->visible());
  EXPECT_TRUE(e->toggle("Reverb")->pressed());
  EXPECT_TRUE(e->toggle("Delay")->pressed());
  EXPECT_EQ(e->slider("reverb_wet")->caption()->text(), "0.3");
  EXPECT_EQ(e->slider("delay_tap1DelayMs")->value(), 420);
  EXPECT_EQ(e->window("Delay")->find<ParamSelector>("delay_tap2_active")->selected(), 0);
  // Applied to the preset bus, the delay's switch too.
  EXPECT_TRUE(bus_on("Reverb"));
  EXPECT_DOUBLE_EQ(bus_param("Reverb", "wet"), 0.3);
  EXPECT_DOUBLE_EQ(bus_param("Delay", "tap1_delay_ms"), 420);
  EXPECT_EQ(bus_param("Delay", "tap2_active"), 0);
  EXPECT_FALSE(bus_on("Amplify"));
  // The first effect on, in screen order, shows its window.
  EXPECT_TRUE(e->window("Delay")->visible());
  EXPECT_FALSE(e->window("Reverb")->visible());

  e->toggle("Reverb")->set_pressed(false);
  save();
  EXPECT_EQ(notice(), "[Warm] updated.");
  EXPECT_EQ(screen(), app::PREPARE_PRESET_SCREEN);
  const Value warm = stored()["presets"]["Warm"];
  // Besides Reverb, which was switched off, the unknown Wah group is gone too: saving builds the
  // preset from the effects that are on and does not merge it into the old one.
  EXPECT_EQ(keys_of(warm), (std::vector<std::string>{"Delay"}));
  EXPECT_EQ(warm["Delay"]["delay_tap1DelayMs"].as_number(), 420);
  EXPECT_EQ(warm["Delay"]["delay_tap2_active"].as_number(), 0);
  EXPECT_EQ(keys_of(stored()["presets"]).back(), "Warm");  // replaced where it stood
}

TEST_F(EditorTest, ASelectorSwitchIsHeardAtOnceAsItIsStored) {
  PresetEditor* e = open_new();
  switch_on({"Delay"});
  tap("window/Delay/delay_tap1_active");
  EXPECT_EQ(bus_param("Delay", "tap1_active"), 0);
  EXPECT_EQ(e->window("Delay")->find<ParamSelector>("delay_tap1_active")->caption()->text(), "Off");
  name("One tap");
  save();
  EXPECT_EQ(stored()["presets"]["One tap"]["Delay"]["delay_tap1_active"].as_number(), 0);
}

// The Distortion toggle chooses which set of test strings tone_path names, and it does so both
// when a stored preset is opened and when the player presses it. Index 0 is string 1.
TEST_F(EditorTest, MetalOpensWithTheDistortedStringsAndItsDistortionKeysSkipped) {
  PresetEditor* e = open_editor(Global::PRESET_EDIT_MODE, "Metal");
  EXPECT_TRUE(e->toggle("Distortion")->pressed());
  EXPECT_EQ(e->window("Distortion")->find<ui::Label>("Label")->text(), "Distortion Active");
  EXPECT_EQ(e->tone_path[0], "sound/distortion/1.wav");
  EXPECT_TRUE(bus_on("Delay"));
  EXPECT_DOUBLE_EQ(bus_param("Delay", "tap1_level_db"), -11.42);
  e->toggle("Distortion")->set_pressed(false);
  EXPECT_EQ(e->window("Distortion")->find<ui::Label>("Label")->text(), "Distortion Deactive");
  EXPECT_EQ(e->tone_path[0], "sound/clean/1.wav");
}

// Pressing a string releases the one that was sounding, and pressing the same string again stops
// it. A change of set only alters what the next repeat will load.
TEST_F(EditorTest, OneTestStringLoopsAtATimeAndANewSetIsHeardFromTheNextRepeat) {
  PresetEditor* e = open_new();
  tap("senarContainer/senar2");
  EXPECT_EQ(e->player()->sample(), "sound/clean/2.wav");
  EXPECT_TRUE(e->player()->is_playing());
  tap("senarContainer/senar5");
  EXPECT_FALSE(node<ui::ToggleButton>("senarContainer/senar2")->pressed());
  EXPECT_TRUE(node<ui::ToggleButton>("senarContainer/senar5")->pressed());
  EXPECT_EQ(e->current_senar, 5);
  EXPECT_EQ(e->player()->sample(), "sound/clean/5.wav");

  // Distortion while it loops: the sounding string is not cut; the repeat is distorted.
  switch_on({"Distortion"});
  EXPECT_EQ(e->player()->sample(), "sound/clean/5.wav");
  // Runs the loop's length at 60 frames a second plus two frames, just enough to pass the next
  // repeat.
  frames(int(PresetEditor::LOOP_SECONDS * 60) + 2);
  EXPECT_EQ(e->player()->sample(), "sound/distortion/5.wav");
  EXPECT_TRUE(e->player()->is_playing());
  // A position near zero shows that the string was struck anew and not swapped in the middle of
  // its sound.
  EXPECT_LT(e->player()->player()->get_playback_position(), 0.1);

  tap("senarContainer/senar5");
  EXPECT_FALSE(e->player()->is_playing());
  EXPECT_FALSE(e->player()->has_sound());
  // Waits out another full loop, since a repeat still pending would start the string again here.
  frames(int(PresetEditor::LOOP_SECONDS * 60) + 2);
  EXPECT_FALSE(e->player()->is_playing());
}

// The test strings sound as the guitar's do, through their set's colour: the clean low E keeps
// little of its fundamental, as the speaker leaves it, where the bare sample has plenty.
TEST_F(EditorTest, TheTestStringsAreHeardThroughTheirSetsColour) {
  PresetEditor* e = open_new();
  tap("senarContainer/senar6");
  const std::vector<float> heard = listen(1.0);
  // Takes the stream from the editor's own player, so both recordings are of the same sample and
  // differ only in the path it is played through.
  const audio::StreamPtr stream = e->player()->player()->get_stream();
  tap("senarContainer/senar6");
  // Lets the stopped string die away so that it does not run into the second recording.
  listen(0.5);
  audio::SamplePlayer bare(*mixer);
  bare.set_stream(stream);
  // Sent straight to the master bus, the sample goes round the colour of the string set.
  bare.set_bus(Global::MASTER_BUS);
  bare.play();
  const std::vector<float> sample = listen(1.0);
  // Both recordings must really sound, as a ratio of partials taken from near silence would mean
  // nothing.
  ASSERT_GT(rms_dbfs(sample), -40.0);
  ASSERT_GT(rms_dbfs(heard), -40.0);
  // The level of the low E's fundamental, 82.407 Hz, relative to its second partial at 164.814 Hz.
  // Taking the difference removes the overall volume, which may not be the same on the two paths.
  auto fundamental_db = [](const std::vector<float>& x) {
    return partial_level_db(x, 82.407, 8.0) - partial_level_db(x, 2 * 82.407, 8.0);
  };
  // If the bare sample had its fundamental 3 dB under the second partial, the heard string would
  // need it at least 9 dB under.
  EXPECT_LE(fundamental_db(heard), fundamental_db(sample) - 6.0);
}

TEST_F(EditorTest, FingerstyleOffersFiveEffectsAndNylonStrings) {
  // The playing type is stored before the editor opens, because the effects on offer and the
  // string set are chosen by it.
  store_type(Global::GITAR_FINGERSTYLE);
  PresetEditor* e = open_new();
  std::vector<std::string> offered;
  for (const auto* t : e->offered_toggles()) offered.push_back(t->name());
  EXPECT_EQ(offered, (std::vector<std::string>{"Amplify", "Delay", "EQ", "Panner", "Reverb"}));
  EXPECT_FALSE(node("mainmenu/Distortion")->visible());
  tap("senarContainer/senar1");
  EXPECT_EQ(e->player()->sample(), "sound/nylon/1.wav");
}

TEST_F(EditorTest, TheBackRequestStaysAndExitLeavesToTheListWithoutSaving) {
  const Value before = stored()["presets"];
  open_new();
  switch_on({"Chorus"});
  name("Unsaved");
  tap("senarContainer/senar3");
  // Proves the loop is audible before leaving, so that the silence checked at the end means it was
  // stopped.
  EXPECT_GT(rms_dbfs(listen(0.3)), -40);
  back();
  EXPECT_EQ(screen(), PresetEditor::PATH);
  tap("exit");
  frames();
  EXPECT_EQ(screen(), app::PREPARE_PRESET_SCREEN);
  EXPECT_EQ(stored()["presets"], before);
  // Leaving ended the test loop for good (the chorus lets its short tail out first).
  listen(0.1);
  // Listens for longer than one loop, so a repeat that outlived the screen would be heard.
  EXPECT_LT(rms_dbfs(listen(PresetEditor::LOOP_SECONDS + 0.5)), -120);
}

TEST_F(EditorTest, TheTestStringsOnThePresetBusFollowTheAmplifyKnob) {
  PresetEditor* e = open_new();
  switch_on({"Amplify"});
  // Strikes string 1 afresh, lets the first 0.2 s pass and measures the next half second. Each
  // call measures the same stretch of the same sample, so the levels differ only by the knob's
  // gain.
  auto strike_and_measure = [&] {
    e->play_current_senar(1, true);
    frames();
    listen(0.2);
    return rms_dbfs(listen(0.5));
  };
  const double at_0db = strike_and_measure();
  ASSERT_GT(at_0db, -40);
  turn_to(e->slider("amplify_volume_db"), -12);
  const double at_minus_12 = strike_and_measure();
  EXPECT_NEAR(at_minus_12 - at_0db, -12, 0.3);
  turn_to(e->slider("amplify_volume_db"), 6);
  EXPECT_NEAR(strike_and_measure() - at_0db, 6, 0.3);
}

TEST_F(EditorTest, AKnobEventIsHeardFromTheNextAudioBlock) {
  PresetEditor* e = open_new();
  switch_on({"Amplify"});
  e->play_current_senar(1, true);
  frames();
  // Gets past the attack, so that the level is fairly steady from one block to the next.
  listen(0.3);
  const double block = double(audio::MAX_BLOCK_FRAMES) / audio::SAMPLE_RATE;
  const double before = rms_dbfs(listen(block));
  // One drag event, the finger far below: from 0 dB (230.77 degrees) to -12 dB (196.15).
  drag_knob(e->slider("amplify_volume_db")->knob(), {{(230.769231 - 196.153846) * 160, 1}});
  // The two angles lie 34.615 degrees apart for 12 dB, so the 300 degrees of the knob span 104 dB.
  // At 160 of distance to a degree, one event with the finger about 5538 away makes the whole turn
  // at once.
  ASSERT_DOUBLE_EQ(e->slider("amplify_volume_db")->value(), -12);
  listen(block);  // the gain glides over this block
  // The blocks compared lie two apart in one ringing string, which leaves a little room for its
  // own decay in the tolerance.
  EXPECT_NEAR(rms_dbfs(listen(block)) - before, -12, 0.5);
}

}  // namespace
}  // namespace tavrin::test
