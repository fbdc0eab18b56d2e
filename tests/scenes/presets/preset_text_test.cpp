// The preset text and how it is handed on.

#include "scenes/presets/preset_text.h"

#include "scenes/presets/pasted_preset.h"
#include "scenes/presets/preset_keys.h"

#include <algorithm>

#include "platform/core/json.h"
#include "platform/os/system_services.h"
#include "tests/platform/os/recording_services.h"
#include "tests/scenes/presets/presets_fixture.h"

namespace tavrin::test {
namespace {

using app::Global;

// Follows preset text both ways: writing it, wrapping it in a send link and copying it from the
// editor, then reading pasted text back. A preset that was read is written out again, so that the
// two texts can be compared. One fault in pasted text must leave no preset at all, only a refusal
// that names it. The text here is the expected output for the default preset Clean and also the
// input of the send link test.
const char* const CLEAN_TEXT =
    "\"Chorus\":{\"chorus_dry\":1, \"chorus_voice_count\":2, \"chorus_wet\":0.25}\n"
    "\"EQ\":{\"eq_10000hz\":0, \"eq_1000hz\":0, \"eq_100hz\":6, \"eq_3200hz\":0, \"eq_320hz\":0, "
    "\"eq_32hz\":6.1}\n";

// Keys sort by character, not by number: at the first difference '0' comes before 'h', so
// eq_10000hz precedes eq_1000hz, which precedes eq_100hz.
TEST(PresetText, CleanIsWrittenLineByLineWithItsKeysInCodePointOrder) {
  EXPECT_EQ(app::preset_data_to_string(Global::default_appdata()["presets"]["Clean"]), CLEAN_TEXT);
  // Groups stay in stored order; an empty group is written empty.
  const Value p = Value(Dict{{"Reverb", Dict{{"reverb_wet", 0.5}, {"reverb_dry", -0.125}}},
                             {"Distortion", Dict{}},
                             {"Amplify", Dict{{"amplify_volume_db", 1e-7}}}});
  // reverb_dry is stored second but written first, while Reverb stays ahead of Amplify; 1e-7 is
  // too small for the digits written and comes out as 0.
  EXPECT_EQ(app::preset_data_to_string(p),
            "\"Reverb\":{\"reverb_dry\":-0.125, \"reverb_wet\":0.5}\n"
            "\"Distortion\":{}\n"
            "\"Amplify\":{\"amplify_volume_db\":0}\n");
}

TEST(PresetText, NamesFromAnyDocumentGiveValidTextThatReadsBackWhole) {
  struct Case {
    std::string effect, key;
    std::string effect_back, key_back;  // what each line read as JSON gives
  };
  // The strings with a NUL give their lengths (3 + 1 + 4 = 8), since a plain literal would end at
  // the NUL. Input and expectation differ only for \xff\xfe: neither byte is valid UTF-8, and each
  // becomes one U+FFFD.
  const std::vector<Case> cases = {
      {"Say \"hi\"", "a\\b", "Say \"hi\"", "a\\b"},
      {std::string("cut\0here", 8), std::string("k\0", 2), std::string("cut\0here", 8),
       std::string("k\0", 2)},
      {"two\nlines\ttab", "\x1b[2J", "two\nlines\ttab", "\x1b[2J"},
      {"bad \xff\xfe bytes", "caf\xc3\xa9", "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes", "caf\xc3\xa9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect_back);
    // 1e308 * 10 overflows to infinity, which JSON cannot express, so that value has to read back
    // as null.
    const Value preset = Value(Dict{{c.effect, Dict{{c.key, 0.5}, {"inf", 1e308 * 10}}}});
    const std::string text = app::preset_data_to_string(preset);
    // One line, no NUL or other control character in it, valid UTF-8 throughout.
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    // The closing line feed is left out of the range. The cast matters where char is signed: the
    // bytes of é would otherwise be negative and count as control characters.
    EXPECT_TRUE(std::none_of(text.begin(), text.end() - 1, [](char ch) {
      return static_cast<unsigned char>(ch) < 0x20;
    })) << text;
    std::string error;
    // A line is one member without the enclosing braces, so dropping the line feed and adding
    // braces makes a complete JSON object.
    const auto back = parse_json("{" + text.substr(0, text.size() - 1) + "}", &error);
    ASSERT_TRUE(back) << error << "\n" << text;
    const Value* group = back->as_dict().find(c.effect_back);
    ASSERT_NE(group, nullptr) << text;
    EXPECT_EQ((*group)[c.key_back].as_number(), 0.5);
    EXPECT_TRUE((*group)["inf"].is_null());
  }
}

TEST(PresetText, TheSendLinkCarriesTheTextPercentEncoded) {
  EXPECT_EQ(
      app::preset_send_link(CLEAN_TEXT),
      "whatsapp://send?text="
      "%22Chorus%22%3A%7B%22chorus_dry%22%3A1%2C%20%22chorus_voice_count%22%3A2%2C%20%22chorus_"
      "wet%22%3A0.25%7D%0A"
      "%22EQ%22%3A%7B%22eq_10000hz%22%3A0%2C%20%22eq_1000hz%22%3A0%2C%20%22eq_100hz%22%3A6%2C%"
      "20%22eq_3200hz%22%3A0%2C%20%22eq_320hz%22%3A0%2C%20%22eq_32hz%22%3A6.1%7D%0A");
  // Left bare, & or # would cut the text parameter short, and a plus could be read as a space.
  // Other characters go byte by byte: é is two bytes in UTF-8, hence %C3%A9.
  EXPECT_EQ(app::preset_send_link("a&b=c#d+é"), "whatsapp://send?text=a%26b%3Dc%23d%2B%C3%A9");
}

class ShareTest : public PresetsTest {};

TEST_F(ShareTest, EditModeCopiesTheStoredPresetNewModeSharesNothing) {
  store([](Value& d) {
    d["presets"].dict().set("Mine", Value(Dict{{"Panner", Dict{{"panner_pan", -0.5}}}}));
  });
  // A known clipboard text makes it visible that new mode copies nothing. share_preset is called
  // directly because share_text is hidden in that mode.
  os::set_clipboard_text("before");
  open_editor(Global::PRESET_NEW_MODE);
  editor()->share_preset();
  EXPECT_EQ(os::clipboard_text(), "before");

  open_editor(Global::PRESET_EDIT_MODE, "Mine");
  // Unsaved changes on screen are not what is shared.
  editor()->toggle("Amplify")->set_pressed(true);
  tap("share_text");
  EXPECT_EQ(os::clipboard_text(), "\"Panner\":{\"panner_pan\":-0.5}\n");
  // Headless, no handler opens the link.
  EXPECT_EQ(notice(), app::PRESET_TEXT_COPIED);

  // Where the system takes the link, it gets the text percent-encoded.
  auto desktop = std::make_unique<RecordingServices>(/*has_handler=*/true);
  // Taken before the move, which leaves desktop empty; through it the test still reaches the
  // recorder after handing over ownership.
  RecordingServices* system = desktop.get();
  os::install_services(std::move(desktop));
  tap("share_text");
  EXPECT_EQ(system->clipboard, "\"Panner\":{\"panner_pan\":-0.5}\n");
  EXPECT_EQ(system->opened,
            (std::vector<std::string>{
                "whatsapp://send?text=%22Panner%22%3A%7B%22panner_pan%22%3A-0.5%7D%0A"}));
  EXPECT_EQ(notice(), app::PRESET_TEXT_SENT);
}

TEST(PastedPreset, EveryKeyAtItsStartAndTheDefaultsComeBackWholeFromTheirSharedText) {
  // This preset gets each key that preset_keys() gives, so a key added there is covered without a
  // change here.
  Value all = Value(Dict{});
  for (const app::PresetKey& k : app::preset_keys())
    all[std::string(k.effect)][std::string(k.key)] = app::preset_range(k).start;
  const Value defaults = Global::default_appdata()["presets"];
  // The cast gives the list one element type: &all points to a non-const value, the other two into
  // a const one.
  for (const Value* preset :
       {static_cast<const Value*>(&all), &defaults["Clean"], &defaults["Metal"]}) {
    const std::string text = app::preset_data_to_string(*preset);
    SCOPED_TRACE(text);
    // As shared, run together on one line (a field that drops line feeds), and as a file's JSON.
    std::string one_line = text;
    std::replace(one_line.begin(), one_line.end(), '\n', ' ');
    for (const std::string& form : {text, one_line, to_json(*preset)}) {
      const app::PastedPreset back = app::read_pasted_preset(form);
      ASSERT_TRUE(back.ok()) << app::pasted_preset_refusal(back);
      // The same effects in the same order, each key at the same value (keys come back sorted).
      EXPECT_EQ(app::preset_data_to_string(back.preset), text);
      EXPECT_EQ(back.preset.as_dict().size(), preset->as_dict().size());
    }
  }
}

TEST(PastedPreset, AnyFaultRefusesTheWholeTextAndIsNamed) {
  const struct {
    const char* text;
    const char* named;  // a piece of the refusal
  } cases[] = {
      {"hello there", "no preset text"},
      {"\"Delay\":{\"delay_dry\":0.5", "no preset text"},
      {"\"Fuzz\":{\"fuzz_gain\":1}", "unknown effect \"Fuzz\""},
      {"\"Delay\":{\"delay_dry\":0.5, \"delay_wobble\":1}", "\"Delay\" has no key \"delay_wobble\""},
      {"\"Delay\":{\"delay_dry\":7}", "\"delay_dry\" 7 is outside 0 to 1"},
      {"\"Delay\":{\"delay_tap1_active\":2}", "neither 0 nor 1"},
      {"\"Delay\":{\"delay_dry\":null}", "is not a number"},
      {"\"Delay\":{\"delay_dry\":\"loud\"}", "is not a number"},
      {"\"Delay\":7", "\"Delay\" holds no keys"},
      {"\"Distortion\":{\"distortion_fuzz\":1}", "\"Distortion\" has no key"},
      {"\"Delay\":{\"delay_dry\":0.5}\n\"Delay\":{\"delay_dry\":0.25}", "named twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A sound group beside the faulty one is not taken either.
    const app::PastedPreset pasted =
        app::read_pasted_preset(std::string("\"Reverb\":{\"reverb_wet\":0.3}\n") + c.text);
    const app::PastedPreset alone = app::read_pasted_preset(c.text);
    for (const app::PastedPreset* p : {&pasted, &alone}) {
      EXPECT_FALSE(p->ok());
      EXPECT_TRUE(p->preset.is_null());
      EXPECT_NE(app::pasted_preset_refusal(*p).find(c.named), std::string::npos)
          << app::pasted_preset_refusal(*p);
    }
  }
}

TEST(PastedPreset, ATextWithoutEffectsIsRefused) {
  // Nothing, blanks alone and an empty JSON object share one refusal, a different one from text
  // that cannot be read as a preset.
  for (const char* text : {"", "  \n", "{}"}) {
    const app::PastedPreset p = app::read_pasted_preset(text);
    EXPECT_FALSE(p.ok());
    EXPECT_NE(app::pasted_preset_refusal(p).find("holds no effect"), std::string::npos);
  }
}

TEST(PastedPreset, AFreeNameSkipsEveryNameTaken) {
  const Value none = Value(Dict{});
  const Value taken = Value(Dict{{"Pasted", Dict{}}, {"Pasted 2", Dict{}}, {"Pasted 4", Dict{}}});
  EXPECT_EQ(app::free_preset_name(none), "Pasted");
  // Numbers start at 2 and the lowest gap is used. Going by the count of three entries would give
  // Pasted 4, which is taken.
  EXPECT_EQ(app::free_preset_name(taken), "Pasted 3");
}

}  // namespace
}  // namespace tavrin::test
