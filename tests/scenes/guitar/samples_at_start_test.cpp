// The guitar screen built while the start still decodes the string samples, as the window's
// first frame is: a string touched before they are there is heard all the same.

#include <string>
#include <vector>

#include "scenes/guitar/grip.h"
#include "scenes/guitar/packaged_sample_load.h"
#include "scenes/guitar/senar.h"
#include "tests/scenes/guitar/guitar_fixture.h"

namespace tavrin::test {

namespace {

std::vector<std::string> every_string_sample() {
  std::vector<std::string> paths;
  for (const char* set : app::TONE_SETS)
    for (int n = 1; n <= 6; ++n) paths.push_back(app::TonePath::sample(set, n));
  return paths;
}

}  // namespace

// A string touched while the samples are decoded (`going`), or before the first frame set them
// going, waits for them and is heard; the other strings take theirs with it.
void touch_before_the_samples(GuitarTest& t, bool going) {
  app::PackagedSampleLoad load(every_string_sample());
  app::Guitar* guitar = t.open();
  if (going) load.start();
  app::Grip* touched = guitar->grip(2, 4);
  app::Grip* other = guitar->grip(5, 1);
  // Nothing hands the samples over until a frame of the window asks, or a string is played.
  EXPECT_FALSE(touched->senar->has_sound());
  EXPECT_FALSE(other->senar->has_sound());
  t.down(0, t.cell_point(2, 4));
  EXPECT_TRUE(touched->senar->is_playing());
  EXPECT_NEAR(cents_between(t.heard_hz(), 329.628), 0.0, 3.0);
  EXPECT_TRUE(other->senar->has_sound());
  EXPECT_TRUE(load.finish(false));
  EXPECT_EQ(app::PackagedSampleLoad::current(), nullptr);
}

TEST_F(GuitarTest, AStringTouchedWhileItsSampleIsDecodedSoundsOnceItIs) {
  touch_before_the_samples(*this, true);
}

TEST_F(GuitarTest, AStringTouchedBeforeTheFirstFrameSetTheSamplesGoingSoundsAllTheSame) {
  touch_before_the_samples(*this, false);
}

TEST_F(GuitarTest, SamplesDecodedAtTheStartReachTheStringsByTheFrames) {
  app::PackagedSampleLoad load(every_string_sample());
  app::Guitar* guitar = open();
  EXPECT_FALSE(load.finish(false));  // not yet set going
  load.start();
  while (!load.finish(false)) frames();
  for (int senar = 1; senar <= 6; ++senar)
    EXPECT_TRUE(guitar->grip(senar, 1)->senar->has_sound()) << senar;
}

TEST_F(GuitarTest, StringsThatWaitedAndWentAwayAreHandedNothingAndTheNextScreenHasItsSamples) {
  {
    app::PackagedSampleLoad load(every_string_sample());
    open();
    load.start();
    tree->change_scene("scenes/chord_parts/chords_guitar");
    tree->flush();
    frames();
    EXPECT_TRUE(load.finish(true));
  }
  open();
  down(0, cell_point(2, 4));
  EXPECT_NEAR(cents_between(heard_hz(), 329.628), 0.0, 3.0);
}

}  // namespace tavrin::test
