// The pad's two sounds as heard: a steel-string acoustic by default and the classical guitar when
// chosen, each through a body of its own, and neither through the electric's speaker.

#include <cstdio>
#include <string>

#include "tests/scenes/chord_pad/chord_pad_fixture.h"
#include "tests/support/sound_measures.h"

namespace tavrin::test {
namespace {

struct LowE {
  std::string sample;         // what the string played
  double fundamental_db = 0;  // its fundamental against its octave
  double top_db = 0;          // share of 4 to 8 kHz in its first half second
};

LowE measure(std::string sample, const std::vector<float>& x) {
  constexpr double E2 = 82.407;
  LowE e;
  e.sample = std::move(sample);
  e.fundamental_db = partial_level_db(x, E2, 8.0) - partial_level_db(x, 2 * E2, 8.0);
  e.top_db = band_share_db(std::span(x).subspan(0, 22050), 4000.0, 8000.0);
  return e;
}

TEST_F(ChordPadTest, TheAcousticPadPlaysASteelStringGuitarOrTheClassicalOneWhenChosen) {
  // The electric's open low E for comparison: its speaker leaves little of the fundamental.
  open();
  screen()->_on_op_pressed(6);
  const LowE electric = measure("clean", listen(1.5));
  screen()->_on_op_released(6);

  store_pad({{"Emajor_1", chord_record(E_MAJOR, 1, "E")}});
  std::string last_start;
  auto strike_low_e = [&] {
    listen(0.3);
    down(0, string_point(0, 6));
    frames();
    up(0);
    std::vector<float> x = listen(1.5);
    pad()->stop_all_sound();
    return x;
  };
  open_pad();
  mixer->set_trace([&](const std::string& line) {
    if (line.starts_with("sample start")) last_start = line;
  });
  const std::vector<float> steel_x = strike_low_e();
  const LowE steel = measure(last_start, steel_x);
  tap("buttons/btn_change_sound");
  tap("main_menu_change_sound/btn_nylon_sound");
  const LowE nylon = measure(last_start, strike_low_e());
  for (const LowE& e : {electric, steel, nylon})
    std::printf("%-60s fundamental %+5.1f dB over the octave, 4-8 kHz %6.1f dB\n", e.sample.c_str(),
                e.fundamental_db, e.top_db);
  EXPECT_NE(steel.sample.find("steel/6.wav"), std::string::npos) << steel.sample;
  EXPECT_NE(nylon.sample.find("nylon/6.wav"), std::string::npos) << nylon.sample;
  // An acoustic body keeps the low E's fundamental that a closed cabinet's speaker takes away.
  EXPECT_GE(steel.fundamental_db, electric.fundamental_db + 8.0);
  EXPECT_GE(nylon.fundamental_db, electric.fundamental_db + 8.0);
  // Steel strings ring brighter than nylon ones.
  EXPECT_GE(steel.top_db, nylon.top_db + 3.0);
}

}  // namespace
}  // namespace tavrin::test
