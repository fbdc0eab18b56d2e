/*
 * Checks small helpers of the global object: time and chord-name formatting, the match between
 * presets and guitar types, and the state a run begins with. The formatting helpers are static and
 * need no start; the other tests use the fixture to create a fresh object first. Most checks are
 * tables of input and expected result, where a new edge case is one more row.
 */
#include <vector>

#include "tests/scenes/global/global_fixture.h"

namespace tavrin::app::test {
namespace {

TEST(SecToMin, WritesTwoDigitMinutesAndSecondsDroppingFractions) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Fractions are cut, not rounded, so 59.9 gives "00:59". Minutes do not roll over into hours:
  // 7265 = 121 * 60 + 5 gives "121:05". Negative and infinite times show as zero.
  const std::vector<Case> cases = {
      {0, "00:00"},    {-5, "00:00"},    {0.5, "00:00"},       {59.9, "00:59"},
      {61, "01:01"},   {600, "10:00"},   {3599, "59:59"},      {3599.99, "59:59"},
      {3600, "60:00"}, {7265, "121:05"}, {1.0 / 0.0, "00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(Global::sec_to_min(c.seconds), c.text) << c.seconds;
}

TEST(ShortenedChordName, ReplacesSharpMajorAndMinorInThatOrder) {
  struct Case {
    const char* name;
    const char* shown;
  };
  // "major" disappears while "minor" becomes "m", and the rest stays: "Csharpmajor7" turns into
  // "C#major7" and then "C#7".
  const std::vector<Case> cases = {
      {"", ""},
      {"Csharp", "C#"},
      {"Dminor", "Dm"},
      {"Gmajor", "G"},
      {"Fsharpminor", "F#m"},
      {"Csharpmajor7", "C#7"},
      {"Amajorminor", "Am"},
      {"E7sus4", "E7sus4"},
  };
  for (const Case& c : cases) EXPECT_EQ(Global::shortened_chord_name(c.name), c.shown) << c.name;
  EXPECT_EQ(Global::shortened_chord_name(), "");
}

TEST_F(GlobalTest, PresetsMatchTheGuitarTypesThatAllowEveryEffectInThem) {
  Global& g = start();
  const Value empty = Dict{};
  const Value chorus = Dict{{"Chorus", Dict{}}};
  const Value delay_reverb = Dict{{"Delay", Dict{}}, {"Reverb", Dict{}}};
  const Value metal = g.appdata["presets"]["Metal"];
  const Value unknown = Dict{{"Delay", Dict{}}, {"Wah", Dict{}}};
  struct Case {
    Value type;
    bool empty, chorus, delay_reverb, metal, unknown;
  };
  // An empty preset matches no type, and one effect that is not allowed is enough to refuse a
  // preset: "Wah" spoils the last column although Delay alone would pass. An unknown type such as
  // 7 matches nothing.
  const std::vector<Case> cases = {
      {Value(Global::GITAR_LISTRIK), false, true, true, true, false},
      {Value(Global::GITAR_AKUSTIK), false, false, true, false, false},
      {Value(Global::GITAR_FINGERSTYLE), false, false, true, false, false},
      {Value(2.0), false, false, true, false, false},  // a real reads as the same type
      {Value(7), false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type.as_number());
    // The match reads this stored setting, not the app_mode member that the next test checks.
    g.appdata["settings"]["app_mode"] = c.type;
    EXPECT_EQ(g.preset_match_to_app_type(empty), c.empty);
    EXPECT_EQ(g.preset_match_to_app_type(chorus), c.chorus);
    EXPECT_EQ(g.preset_match_to_app_type(delay_reverb), c.delay_reverb);
    EXPECT_EQ(g.preset_match_to_app_type(metal), c.metal);
    EXPECT_EQ(g.preset_match_to_app_type(unknown), c.unknown);
  }
}

TEST_F(GlobalTest, RunTimeStateStartsAsTheAppExpects) {
  Global& g = start();
  EXPECT_EQ(g.app_mode, Global::SOLO_MODE);
  EXPECT_EQ(g.open_senar_pitch, 1.0);
  EXPECT_TRUE(g.current_senar_nodes.empty());
  EXPECT_FALSE(g.current_accelerometer_y_origin);
  EXPECT_EQ(g.current_loop_length, 0.2);
  EXPECT_EQ(g.fast_presset_switch_data, (std::vector<std::string>{"Clean", "Metal"}));
  EXPECT_EQ(g.dialog_delete_request, "rec_file");
  EXPECT_EQ(g.privacy_policy_link, TAVRIN_PRIVACY_POLICY_URL);
  EXPECT_EQ(&global(), &g);

  // The touch registry keeps touches in the order they began; the newest is last.
  g.current_senar_nodes.set("0", ActiveNoteRecord{nullptr, false, 4, 2, 1.33, Vec2(1, 2)});
  // Erasing the newer touch must make the older one the last again, so its string, 2, is read
  // after the erase.
  g.current_senar_nodes.set("1", ActiveNoteRecord{nullptr, true, 11, 1, 2.0, Vec2(3, 4)});
  EXPECT_EQ(g.current_senar_nodes.last()->nomor_fret, 11);
  g.current_senar_nodes.erase("1");
  EXPECT_EQ(g.current_senar_nodes.last()->nomor_senar, 2);
  EXPECT_FALSE(g.current_senar_nodes.find("1"));
}

}  // namespace
}  // namespace tavrin::app::test
