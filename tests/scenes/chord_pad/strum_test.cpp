// Strumming: a finger drawn across a block sounds each played string once, in crossing order,
// with the onsets in the output spaced as the finger crossed the strings; one block rings at a
// time; a touch-down and an enter in one string strike it once; several fingers strum at once.

#include <algorithm>

#include "scenes/chord_parts/chord_board.h"
#include "tests/scenes/chord_pad/chord_pad_fixture.h"

namespace tavrin::test {
namespace {

constexpr double FRAME = 1.0 / 60;

class StrumTest : public ChordPadTest {
 protected:
  // Left edge of a string's area, in frame x.
  double left_edge(int number, int senar) { return string_of(number, senar)->frame_rect().x; }
};

TEST_F(StrumTest, ASlideFromStringSixToOneSoundsEachPlayedStringOnceSpacedAsTheMove) {
  store_pad({{"Cmajor_1", chord_record(C_MAJOR, 1)}});
  open_pad();
  use_step_sounds();
  watch_starts();
  play_for(0.2);
  const double y = string_point(0, 6).y;
  const double x0 = string_point(0, 6).x;
  const double x1 = string_point(0, 1).x;
  constexpr int MOVES = 7;
  const double speed = (x1 - x0) / (MOVES * FRAME);  // frame units per second
  std::vector<float> out;
  down(0, {x0, y});
  const size_t start = out.size();  // the touch's frame begins here in the output
  play_frame(&out);
  for (int i = 1; i <= MOVES; ++i) {
    move(0, {x0 + (x1 - x0) * i / MOVES, y});
    play_frame(&out);
  }
  up(0);
  for (int i = 0; i < 20; ++i) play_frame(&out);
  EXPECT_EQ(started, (std::vector<int>{5, 4, 3, 2, 1}));  // the muted sixth is skipped

  std::vector<int> found = step_onsets(out);
  ASSERT_EQ(found.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    const int senar = 5 - k;
    const double crossed = (left_edge(0, senar) - x0) / speed;  // seconds after the touch
    SCOPED_TRACE(senar);
    const double heard = double(found[size_t(k)] - int(start)) / 44100;
    // Held back by one frame, then exactly as crossed.
    EXPECT_NEAR(heard - crossed, FRAME, 0.001);
  }
}

TEST_F(StrumTest, ATouchDownAndMovesInsideOneStringStrikeItOnce) {
  store_pad({{"Gmajor_1", chord_record(G_MAJOR, 1)}});
  open_pad();
  watch_starts();
  const render::Rect r = string_of(0, 3)->frame_rect();
  down(0, {r.x + r.w * 0.3, r.y + r.h * 0.5});
  frames();
  move(0, {r.x + r.w * 0.7, r.y + r.h * 0.6});
  frames();
  move(0, {r.x + r.w * 0.5, r.y + r.h * 0.4});
  frames();
  EXPECT_EQ(started, (std::vector<int>{3}));
  // Leaving and coming back in strikes it again.
  move(0, string_point(0, 2));
  frames();
  move(0, string_point(0, 3));
  frames();
  EXPECT_EQ(started, (std::vector<int>{3, 2, 3}));
}

TEST_F(StrumTest, FingersStrumTogetherAndAnUpstrumRunsBackwards) {
  store_pad({{"Gmajor_1", chord_record(G_MAJOR, 1)}, {"Emajor_1", chord_record(E_MAJOR, 1)}});
  open_pad();
  watch_starts();
  // Finger 0 down-strums block 1 from outside the strings; finger 1 up-strums it from string 1.
  const double y = string_point(0, 1).y;
  down(0, {string_of(0, 6)->frame_rect().x - 30, y - 40});
  down(1, {string_point(0, 1).x, y + 40});
  frames();
  for (int i = 1; i <= 3; ++i) {
    move(0, {string_point(0, 6).x + (string_point(0, 3).x - string_point(0, 6).x) * i / 3, y});
    move(1, {string_point(0, 1).x + (string_point(0, 4).x - string_point(0, 1).x) * i / 3, y});
    frames();
  }
  // Finger 1 landed on string 1 and struck it.
  std::sort(started.begin(), started.end());
  EXPECT_EQ(started, (std::vector<int>{1, 2, 3, 3, 4, 4, 5, 6}));
  up(0);
  up(1);
}

TEST_F(StrumTest, AnotherBlockStopsTheRingingOneButItsMutedStringStopsNothing) {
  store_pad({{"Gmajor_1", chord_record(G_MAJOR, 1)},
             {"Emajor_1", chord_record(E_MAJOR, 1)},
             {"Cmajor_1", chord_record(C_MAJOR, 1)}});
  open_pad();
  down(0, string_point(0, 1));
  down(1, string_point(0, 2));
  frames();
  EXPECT_TRUE(string_of(0, 1)->is_sounding());
  EXPECT_TRUE(string_of(0, 2)->is_sounding());  // strings of one block ring together
  down(2, string_point(2, 6));                  // C major's muted sixth
  frames();
  EXPECT_TRUE(string_of(0, 1)->is_sounding());
  EXPECT_EQ(pad()->board().active_chord_block, block(0)->tone_container());
  down(3, string_point(2, 1));
  frames(20);
  EXPECT_FALSE(string_of(0, 1)->is_sounding());
  EXPECT_FALSE(string_of(0, 2)->is_sounding());
  EXPECT_FALSE(string_of(0, 1)->glow_showing());
  EXPECT_TRUE(string_of(2, 1)->is_sounding());
  // What reaches the output: only block 3's first string, E4.
  EXPECT_NEAR(cents_between(heard_hz(), open_string_hz(1)), 0.0, 8.0);
}

}  // namespace
}  // namespace tavrin::test
