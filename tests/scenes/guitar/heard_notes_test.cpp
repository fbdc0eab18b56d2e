// What a guitarist hears of the strings, measured on what the mixer plays: the palm mute thuds,
// and a released note dies away under the finger while stop-all still cuts at once.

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

// With the palm on the strings a note is a short, dull thud: 20 dB down within about 0.15 s,
// where the same note unmuted rings on, and darker than it.
TEST_F(GuitarTest, ThePalmMuteThudsWhereTheSameNoteRingsOn) {
  struct Case {
    const char* what;
    int type;
    bool metal;
  };
  const Case cases[] = {
      {"clean", Global::GITAR_LISTRIK, false},
      {"distortion", Global::GITAR_LISTRIK, true},
      {"nylon", Global::GITAR_FINGERSTYLE, false},
  };
  for (const Case& c : cases) {
    store([&](Value& s) { s["app_mode"] = c.type; });
    app::Guitar* guitar = open();
    if (c.metal) {
      g().current_preset_switch_pos = 0;
      guitar->fast_presset_switch();
    }
    for (int senar : {1, 4, 6}) {
      SCOPED_TRACE(std::string(c.what) + ", string " + std::to_string(senar));
      std::vector<float> heard[2];
      // The muted note first and the echoes of Metal's delay gone before each note.
      for (int muted = 1; muted >= 0; --muted) {
        g().muted_string_mode = muted == 1;
        down(0, cell_point(senar, 2));
        heard[muted] = listen(1.0);
        up(0);
        g().muted_string_mode = false;
        listen(2.0);
      }
      const double open_fall = time_to_fall(heard[0], 20.0);
      const double muted_fall = time_to_fall(heard[1], 20.0);
      const double open_centroid = spectral_centroid_hz(std::span(heard[0]).subspan(0, 4410));
      const double muted_centroid = spectral_centroid_hz(std::span(heard[1]).subspan(0, 4410));
      std::printf(
          "%-10s string %d: 20 dB down after %.2f s muted, %.2f s open; centroid %.0f Hz "
          "muted, %.0f Hz open\n",
          c.what, senar, muted_fall, open_fall, muted_centroid, open_centroid);
      EXPECT_LE(muted_fall, 0.16);
      EXPECT_GE(open_fall, 0.3);
      EXPECT_LT(muted_centroid, 0.8 * open_centroid);
    }
  }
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
