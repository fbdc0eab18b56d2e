// The guitar screen left alone draws nothing and needs no frame; what a player does shows at once,
// and the per-frame work of auto strum and the whammy bar keeps frames running only while it
// plays.

#include <limits>

#include "tests/scenes/guitar/guitar_fixture.h"

namespace tavrin::test {
namespace {

class StillGuitarTest : public GuitarTest {
 public:
  // Frames a window would draw in the next n frames.
  int drawn(int n) {
    int count = 0;
    for (int i = 0; i < n; ++i) {
      frames();
      count += tree->take_redraw();
    }
    return count;
  }
  bool sleeps() { return tree->idle_for() == std::numeric_limits<double>::infinity(); }
};

TEST_F(StillGuitarTest, AStillScreenDrawsNothingAndWhatThePlayerDoesShows) {
  open();
  drawn(60);
  EXPECT_EQ(drawn(300), 0) << "five seconds untouched";
  EXPECT_TRUE(sleeps()) << "nothing waits on the clock";

  down(0, cell_point(2, 3));
  EXPECT_EQ(drawn(1), 1) << "the pressed cell glows";
  EXPECT_EQ(drawn(30), 0);
  up(0);
  EXPECT_EQ(drawn(1), 1);
  drawn(60);
  EXPECT_EQ(drawn(120), 0);

  // The settings panel slides in over several frames.
  tap("neck_setup/buttons/gui/btn_neck_setup");
  EXPECT_GT(drawn(30), 3);
  drawn(60);
  EXPECT_EQ(drawn(120), 0);
  EXPECT_TRUE(sleeps());

  // A notice is drawn while it shows (about 2 s), then the screen is still again.
  app::popup().show_popup("Changed to Metal");
  EXPECT_GT(drawn(150), 100);
  EXPECT_EQ(drawn(120), 0);
  EXPECT_TRUE(sleeps());
}

TEST_F(StillGuitarTest, AutoStrumAndTheWhammyBarRunFramesOnlyWhileTheyPlay) {
  app::Guitar* guitar = open();
  const Vec2 hold = centre_of("neck_setup/buttons/additional/autosrtum_mode");
  for (bool strum : {true, false}) {
    SCOPED_TRACE(strum ? "auto strum" : "whammy bar");
    guitar->gestures().set_whammybar_mode(!strum);
    drawn(10);
    EXPECT_TRUE(sleeps());
    if (strum) down(3, hold);
    down(0, cell_point(1, 2));
    drawn(5);
    EXPECT_EQ(tree->idle_for(), 0.0) << "it repeats on the fixed tick, or follows the tilt";
    up(0);
    if (strum) up(3, hold);
    drawn(5);
    EXPECT_TRUE(sleeps()) << "nothing sounds under a finger any more";
  }
}

}  // namespace
}  // namespace tavrin::test
