// The guide settings' test strum: one down-strum of an open E major chord.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/assets/asset_files.h"
#include "tests/support/signal.h"

namespace tavrin::test {
namespace {

double note_hz(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

TEST(TestStrum, SoundsAnOpenEMajorChordWithHeadroom) {
  const Sound s = load_sound("sound/strum/test_strum.wav");
  ASSERT_EQ(s.sample_rate, 44100);
  EXPECT_GT(s.seconds(), 1.0);
  EXPECT_LT(s.seconds(), 5.0);
  EXPECT_GE(peak_dbfs(s.samples), -6.0);
  EXPECT_LE(peak_dbfs(s.samples), -3.0);
  EXPECT_LT(std::abs(s.samples.front()), 1e-3);
  EXPECT_LT(std::abs(s.samples.back()), 1e-3);

  const auto ringing = excerpt(s, 0.3, 1.3);
  // E2 B2 E3 G#3 B3 E4: the open shape 0 2 2 1 0 0.
  std::vector<double> chord;
  for (int midi : {40, 47, 52, 56, 59, 64}) chord.push_back(goertzel_db(ringing, note_hz(midi)));
  const double loudest = *std::max_element(chord.begin(), chord.end());
  const double weakest = *std::min_element(chord.begin(), chord.end());
  EXPECT_GT(weakest, loudest - 30.0);
  // Notes of neighbouring chords (F2, C3, G3, A3, C4) are absent: the third is major.
  for (int midi : {41, 48, 55, 57, 60}) {
    SCOPED_TRACE(midi);
    EXPECT_LT(goertzel_db(ringing, note_hz(midi)), weakest - 15.0);
  }
}

}  // namespace
}  // namespace tavrin::test
