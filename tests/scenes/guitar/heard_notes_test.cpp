// What a guitarist hears of the strings, measured on what the mixer plays: a released note dies
// away under the finger while stop-all still cuts at once.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tests/scenes/guitar/guitar_fixture.h"
#include "tests/support/sound_measures.h"

namespace tavrin::test {
namespace {

using app::Global;

// Milliseconds from the start of `x` until its level, in 1 ms frames, stays `fall_db` under
// `from_db` for good.
double ms_to_fall_under(const std::vector<float>& x, double from_db, double fall_db) {
  const std::vector<double> env = envelope_db(x, 0.001);
  size_t last_above = 0;
  for (size_t i = 0; i < env.size(); ++i)
    if (env[i] > from_db - fall_db) last_above = i + 1;
  return double(last_above);
}

// The finger lets go: the note dies away over tens of milliseconds (nylon longer), without a
// click; the stop-all button still ends a note within a few.
TEST_F(GuitarTest, AReleasedNoteDiesAwayUnderTheFingerAndStopAllStillCutsAtOnce) {
  struct Case {
    const char* what;
    int type;
    bool metal;
    int senar, cell;
  };
  const Case cases[] = {
      {"clean, string 2", Global::GITAR_LISTRIK, false, 2, 4},
      {"clean, string 5", Global::GITAR_LISTRIK, false, 5, 1},
      {"distortion, string 4", Global::GITAR_LISTRIK, true, 4, 2},
      {"nylon, string 2", Global::GITAR_FINGERSTYLE, false, 2, 4},
      {"nylon, string 5", Global::GITAR_FINGERSTYLE, false, 5, 1},
  };
  double longest_steel = 0, shortest_nylon = 1e9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store([&](Value& s) { s["app_mode"] = c.type; });
    app::Guitar* guitar = open();
    if (c.metal) {
      g().current_preset_switch_pos = 0;
      guitar->fast_presset_switch();
    }
    for (bool stop_all : {false, true}) {
      SCOPED_TRACE(stop_all ? "stop-all" : "release");
      down(0, cell_point(c.senar, c.cell));
      listen(0.4);
      const std::vector<float> before = listen(0.02);
      const double held_db = rms_dbfs(before);
      if (stop_all) {
        down(1, centre_of("neck_setup/buttons/gui/stop_all_sound"));
        up(1);
      }
      up(0);
      const std::vector<float> after = listen(0.25);
      // Gone, in a mix, once 40 dB down; a cut is 20 dB down within a few milliseconds, where
      // damping takes longer (the body the string sounded in may ring on a little either way).
      const double gone = ms_to_fall_under(after, held_db, 40.0);
      const double down20 = ms_to_fall_under(after, held_db, 20.0);
      // A click would be a step far larger than the note's own.
      EXPECT_LE(max_step(std::span(after).subspan(0, 882)), 1.05 * max_step(before));
      std::printf("%-22s %-8s: 20 dB down after %3.0f ms, 40 dB after %3.0f ms\n", c.what,
                  stop_all ? "stop-all" : "release", down20, gone);
      if (stop_all) {
        EXPECT_LE(down20, 10.0);
      } else {
        EXPECT_GE(down20, 12.0);
        EXPECT_GE(gone, 30.0);
        EXPECT_LE(gone, 80.0);
        if (c.type == Global::GITAR_FINGERSTYLE)
          shortest_nylon = std::min(shortest_nylon, gone);
        else
          longest_steel = std::max(longest_steel, gone);
      }
      listen(0.3);
    }
  }
  EXPECT_GT(shortest_nylon, longest_steel);
}

}  // namespace
}  // namespace tavrin::test
