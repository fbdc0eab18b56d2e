// What a guitarist hears of the strings, measured on what the mixer plays: the body, pickup and
// cabinet stay put up the neck, natural harmonics
// sound the partial whose node lies under the wire, the palm mute thuds, and a released note dies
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

// Brings the wire at the far end of `cell` to the middle of the view.
void show_wire(app::Guitar& guitar, int cell) {
  guitar.camera()->position.y = std::max(640.0, (cell + 1) * app::Grip::CELL_HEIGHT);
  guitar.refresh_available_grip();
}

// A note at the fret (0: the open string) on `senar`, its first `seconds` as heard, the cut
// faded.
std::vector<float> heard_note(GuitarTest& t, app::Guitar& guitar, int senar, int fret,
                              double seconds) {
  if (fret == 0) {
    guitar._on_op_pressed(senar);
  } else {
    show_wire(guitar, fret - 1);
    t.down(0, t.cell_point(senar, fret - 1));
  }
  std::vector<float> x = t.listen(seconds);
  if (fret == 0)
    guitar._on_op_released(senar);
  else
    t.up(0);
  t.listen(2.0);  // the release, and any echo, gone
  return fade_out_cut(std::move(x));
}

// The colour is fixed in Hz, after the pitch change: twelve frets up a note has about as much
// top as the open string, on both types played on the neck and on the driven sound, where a
// colour carried up with the pitch would give it far more; the driven sound is about as bright
// at every fret from the low A to the high E.
TEST_F(GuitarTest, TheToneColourStaysPutUpTheNeck) {
  const struct {
    const char* what;
    int type;
    bool metal;
  } sounds[] = {{"clean", Global::GITAR_LISTRIK, false},
                {"nylon", Global::GITAR_FINGERSTYLE, false},
                {"distortion", Global::GITAR_LISTRIK, true}};
  for (const auto& c : sounds) {
    store([&](Value& s) { s["app_mode"] = c.type; });
    app::Guitar* guitar = open();
    if (c.metal) {
      g().current_preset_switch_pos = 0;
      guitar->fast_presset_switch();
    }
    // Metal's only before the first echo of its delay.
    const double seconds = c.metal ? 0.7 : 1.0;
    for (int senar = 6; senar >= 1; --senar) {
      const double open =
          band_share_db(heard_note(*this, *guitar, senar, 0, seconds), 10000, 16000);
      const double up = band_share_db(heard_note(*this, *guitar, senar, 12, seconds), 10000, 16000);
      std::printf("%-10s string %d: 10-16 kHz open %6.1f dB, fret 12 %6.1f dB\n", c.what, senar,
                  open, up);
      EXPECT_LE(up - open, 6.0) << c.what << " string " << senar;
    }
  }
  store([&](Value& s) { s["app_mode"] = Global::GITAR_LISTRIK; });
  app::Guitar* guitar = open();
  g().current_preset_switch_pos = 0;
  guitar->fast_presset_switch();
  for (int senar = 5; senar >= 1; --senar) {
    for (int fret = 0; fret <= 12; ++fret) {
      // Before the first echo of Metal's delay.
      const double centroid =
          spectral_centroid_hz(heard_note(*this, *guitar, senar, fret, 0.7), Weighting::AMPLITUDE);
      std::printf("distortion string %d fret %2d: centroid %.0f Hz\n", senar, fret, centroid);
      EXPECT_GE(centroid, 2300.0) << "string " << senar << " fret " << fret;
      EXPECT_LE(centroid, 2700.0) << "string " << senar << " fret " << fret;
    }
  }
}

// A finger resting over a fret wire leaves ringing the partial whose node lies there, at the
// open string's multiple: the 12th the octave, the 7th and 19th the twelfth, the 5th and 24th two
// octaves, the 4th, 9th and 16th the major third above them, the 3rd about the fifth above
// that; a harmonic is quieter the higher and the farther off its node. Over a wire with no node
// the finger only damps the string.
TEST_F(GuitarTest, AHarmonicOverAWireSoundsThePartialWhoseNodeLiesThere) {
  const struct {
    int fret;     // the wire: the far end of cell fret - 1
    int partial;  // times the open string
    int rank;     // 0 the strongest node, then weaker
  } nodes[] = {{12, 2, 0}, {7, 3, 1}, {19, 3, 1}, {5, 4, 2}, {24, 4, 2},
               {4, 5, 3},  {9, 5, 3}, {16, 5, 3}, {3, 6, 4}};
  const struct {
    const char* what;
    bool metal;
    int senar;
  } strings[] = {{"clean, string 6", false, 6},
                 {"clean, string 3", false, 3},
                 {"distortion, string 5", true, 5}};
  for (const auto& s : strings) {
    SCOPED_TRACE(s.what);
    app::Guitar* guitar = open();
    if (s.metal) {
      g().current_preset_switch_pos = 0;
      guitar->fast_presset_switch();
    }
    double weakest_of_rank[5], strongest_of_rank[5];
    std::fill(std::begin(weakest_of_rank), std::end(weakest_of_rank), 0.0);
    std::fill(std::begin(strongest_of_rank), std::end(strongest_of_rank), -200.0);
    for (const auto& n : nodes) {
      SCOPED_TRACE("fret " + std::to_string(n.fret));
      show_wire(*guitar, n.fret - 1);
      listen(2.0);  // Metal's echoes of the last harmonic gone
      down(0, harmonic_point(s.senar, n.fret - 1));
      const double strike_db = rms_dbfs(listen(0.15));
      YinOptions o;
      o.min_hz = 100;
      o.max_hz = 2500;
      const double hz = median_pitch(listen(0.3), 1024, o);
      up(0);
      const double expected = n.partial * open_string_hz(s.senar);
      std::printf("%-22s fret %2d: %7.1f Hz (%d x %.1f Hz), %6.1f dBFS\n", s.what, n.fret, hz,
                  n.partial, open_string_hz(s.senar), strike_db);
      EXPECT_NEAR(cents_between(hz, expected), 0.0, 5.0);
      weakest_of_rank[n.rank] = std::min(weakest_of_rank[n.rank], strike_db);
      strongest_of_rank[n.rank] = std::max(strongest_of_rank[n.rank], strike_db);
    }
    for (int rank = 1; rank < 5; ++rank)
      EXPECT_LT(strongest_of_rank[rank], weakest_of_rank[rank - 1] + 0.5) << "rank " << rank;

    // Wires without a node: the touch registers, and nothing sounds.
    for (int fret : {1, 2, 6, 10, 13, 15, 22}) {
      SCOPED_TRACE("no node at fret " + std::to_string(fret));
      show_wire(*guitar, fret - 1);
      listen(2.0);
      down(0, harmonic_point(s.senar, fret - 1));
      EXPECT_NE(g().current_senar_nodes.find("0"), nullptr);
      EXPECT_LT(heard_rms_db(0.3), -80.0);
      up(0);
    }
  }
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
