// Bends, slides and the whammy bar, measured on the pitch scale of the voice a finger holds and
// on the pitch heard.

#include "tests/scenes/guitar/guitar_fixture.h"

namespace tavrin::test {
namespace {

double scale_of(app::Grip* cell) {
  return cell->active_senar->get_pitch_scale();
}

TEST_F(GuitarTest, SidewaysMovementBendsByOneFifteenHundredthPerUnitEitherWay) {
  app::Guitar* guitar = open();
  for (double dx : {-300.0, 300.0, 150.0}) {
    SCOPED_TRACE(dx);
    const Vec2 p = cell_point(3, 2);
    down(0, p);
    app::Grip* cell = guitar->grip(3, 2);
    move(0, {p.x + dx, p.y});
    EXPECT_NEAR(scale_of(cell), cell->pitch + std::abs(dx) / 1500, 1e-9);
    up(0);
  }
  // Heard: G3 string, cell 4 (fret 5, C4) bent by 0.2 of pitch scale.
  const Vec2 p = cell_point(3, 4);
  down(0, p);
  move(0, {p.x - 300, p.y});
  const double expected = 195.998 * (guitar->grip(3, 4)->pitch + 0.2);
  EXPECT_NEAR(cents_between(heard_hz(), expected), 0.0, 3.0);
}

TEST_F(GuitarTest, SlidingAlongTheStringJumpsToTheCellUnderTheFingerOrGlidesWhenFretless) {
  app::Guitar* guitar = open();
  const double d = g().current_fret_distance;
  ASSERT_GT(d, 0);
  struct Case {
    const char* what;
    bool fretless;
    bool harmonic;
  };
  for (const Case& c : {Case{"fretted", false, false}, Case{"fretless", true, false},
                        Case{"harmonic glide", false, true}}) {
    SCOPED_TRACE(c.what);
    g().fretless_string_mode = c.fretless;
    const Vec2 p = c.harmonic ? harmonic_point(1, 2) : cell_point(1, 2);
    down(0, p);
    app::Grip* from = guitar->grip(1, 2);
    move(0, {p.x, p.y + 3 * d});
    if (c.fretless) {
      EXPECT_NEAR(scale_of(from), from->pitch + 3.0 / 14.0, 1e-9);
    } else if (c.harmonic) {
      // The harmonic, a partial of the string, glides by the interval the note would.
      EXPECT_NEAR(scale_of(from), from->harmonic_pitch * (from->pitch + 3.0 / 14.0) / from->pitch,
                  1e-9);
    } else {
      EXPECT_NEAR(scale_of(from), guitar->grip(1, 5)->pitch, 1e-9);
      // The cell under the finger does not sound a voice of its own.
      EXPECT_FALSE(guitar->grip(1, 5)->senar->is_playing());
      EXPECT_NEAR(cents_between(heard_hz(), 329.628 * std::pow(2.0, 6.0 / 12.0)), 0.0, 3.0);
    }
    EXPECT_TRUE(from->active_senar->is_playing());
    up(0);
  }
  g().fretless_string_mode = false;
}

TEST_F(GuitarTest, AFingerDraggedAboveTheNutKeepsThePitchOfCellZero) {
  app::Guitar* guitar = open();
  const double d = g().current_fret_distance;
  const Vec2 p = cell_point(2, 1);
  down(0, p);
  app::Grip* cell = guitar->grip(2, 1);
  // Neck y between 0 and -d counts as cell 0; further up changes nothing.
  const double top = guitar->camera()->neck_to_screen({0, 0}).y;
  move(0, {p.x, top - 0.5 * d});
  EXPECT_NEAR(scale_of(cell), guitar->grip(2, 0)->pitch, 1e-9);
  move(0, {p.x, top - 1.5 * d});
  EXPECT_NEAR(scale_of(cell), guitar->grip(2, 0)->pitch, 1e-9);
}

TEST_F(GuitarTest, WhammyBarHasADeadZoneThenFollowsTheTiltOnTheNoteStruckLast) {
  store([](Value& s) { s["whammy_bar"] = true; });
  app::Guitar* guitar = open();
  ASSERT_TRUE(guitar->gestures().whammybar_mode());
  tree->accelerometer().set_y(2.0);
  down(0, cell_point(4, 2));
  down(1, cell_point(5, 2));
  app::Grip* first = guitar->grip(4, 2);
  app::Grip* last = guitar->grip(5, 2);
  struct Step {
    double y;
    double last_scale_change;  // since the strike
  };
  // +0.9 is inside the dead zone; +1.7 engages at once; each further 0.34 is another -0.01.
  for (const Step& s : {Step{2.9, 0.0}, Step{3.7, -0.05}, Step{4.04, -0.06}, Step{3.36, -0.04}}) {
    SCOPED_TRACE(s.y);
    tree->accelerometer().set_y(s.y);
    frames();
    EXPECT_NEAR(scale_of(last) - last->pitch, s.last_scale_change, 1e-9);
    EXPECT_NEAR(scale_of(first), first->pitch, 1e-12);
  }
  // Engaged stays engaged while notes are held: a new note follows at once from its own pitch.
  up(1);
  down(1, cell_point(6, 3));
  app::Grip* next = guitar->grip(6, 3);
  tree->accelerometer().set_y(3.36 + 0.34);
  frames();
  EXPECT_NEAR(scale_of(next) - next->pitch, -0.01, 1e-9);
  // Once every finger is off, the next note needs the dead zone again.
  up(0);
  up(1);
  frames();
  EXPECT_FALSE(g().whammybar_active);
  down(0, cell_point(6, 3));
  tree->accelerometer().set_y(3.7 + 0.9);
  frames();
  EXPECT_NEAR(scale_of(next), next->pitch, 1e-12);
}

TEST_F(GuitarTest, TurningTheWhammyToggleOffStopsTheWhammyAtOnce) {
  store([](Value& s) { s["whammy_bar"] = true; });
  app::Guitar* guitar = open();
  auto* toggle = node<ui::ToggleButton>("btn_whammybar_mode");
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->pressed());
  down(0, cell_point(1, 3));
  toggle->set_pressed(false);
  EXPECT_FALSE(guitar->gestures().whammybar_mode());
  tree->accelerometer().set_y(5.0);
  frames();
  EXPECT_NEAR(scale_of(guitar->grip(1, 3)), guitar->grip(1, 3)->pitch, 1e-12);
  g().load_appdata();
  EXPECT_FALSE(g().appdata["settings"]["whammy_bar"].as_bool());
}

}  // namespace
}  // namespace tavrin::test
