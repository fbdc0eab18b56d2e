/*
 * Checks the "Filter" effect by its impulse response: where the cutoff lies, how fast each slope
 * falls, and what resonance and gain add. The last two tests change the slope in mid-sound, one
 * looking for a click at the seam, the other comparing the settled level with a filter that had
 * the new slope from the start.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/audio/effects/effect_rendering.h"
#include "tests/support/signal.h"

namespace tavrin::test {
namespace {

constexpr int IR_FRAMES = 1 << 15;

struct SlopeCase {
  float slope;
  double db_per_octave;
};

TEST(ResonantLowpass, EverySlopeIsDownThreeDecibelsAtTheCutoffAndFallsAtItsRate) {
  const SlopeCase cases[] = {{0, 6}, {1, 12}, {2, 18}, {3, 24}};
  for (const float cutoff : {200.0f, 500.0f, 2000.0f}) {
    for (const SlopeCase& c : cases) {
      SCOPED_TRACE("slope " + std::to_string(c.slope) + ", cutoff " + std::to_string(cutoff));
      auto filter =
          make_prepared("Filter", {{"cutoff_hz", cutoff}, {"resonance", 0.0f}, {"slope", c.slope}});
      const Stereo out = render(*filter, mono(impulse(IR_FRAMES)));
      // The frequency where the response has dropped by 3 dB; for a 200 Hz cutoff it must lie
      // between 194 and 206 Hz.
      const double edge = cutoff_frequency(out.left, 20.0, 20.0, 20000.0, 3.0);
      EXPECT_NEAR(edge / cutoff, 1.0, 0.03);
      // Two to three octaves above the cutoff the asymptotic slope shows (measured where the
      // digital response is not yet bent by the approach to Nyquist).
      if (cutoff * 8.0f < 5000.0f) {
        // The two points are one octave apart, so their difference is the rate itself. For a 200
        // Hz cutoff they are 800 and 1600 Hz; the 2000 Hz cutoff is left out, as 16000 Hz is too
        // near Nyquist.
        const double fall =
            response_db(out.left, cutoff * 4.0) - response_db(out.left, cutoff * 8.0);
        EXPECT_NEAR(fall, c.db_per_octave, 1.0);
      }
      EXPECT_NEAR(response_db(out.left, 20.0), 0.0, 0.1);
    }
  }
}

TEST(ResonantLowpass, ResonanceRaisesAPeakAtTheCutoffAndGainScalesTheOutput) {
  // Slope 0 is absent: it falls at 6 dB per octave like a first-order filter, which has no
  // resonant peak.
  for (const float slope : {1.0f, 2.0f, 3.0f}) {
    SCOPED_TRACE("slope " + std::to_string(slope));
    auto plain =
        make_prepared("Filter", {{"cutoff_hz", 1000.0f}, {"resonance", 0.0f}, {"slope", slope}});
    auto resonant =
        make_prepared("Filter", {{"cutoff_hz", 1000.0f}, {"resonance", 1.0f}, {"slope", slope}});
    const Stereo a = render(*plain, mono(impulse(IR_FRAMES)));
    const Stereo b = render(*resonant, mono(impulse(IR_FRAMES)));
    EXPECT_GT(response_db(b.left, 1000.0) - response_db(a.left, 1000.0), 12.0);
  }
  auto loud = make_prepared("Filter", {{"cutoff_hz", 1000.0f}, {"gain", 2.0f}});
  const Stereo out = render(*loud, mono(impulse(IR_FRAMES)));
  // Read far below the cutoff, where the filter itself passes the sound whole, so only the gain of
  // 2, about 6.02 dB, remains.
  EXPECT_NEAR(response_db(out.left, 20.0), to_db(2.0), 0.1);
}

TEST(ResonantLowpass, ChangingTheSlopeWhilePlayingDoesNotClick) {
  auto filter = make_prepared("Filter", {{"cutoff_hz", 4000.0f}, {"resonance", 0.0f}});
  const auto tone = sine(200, 0.8f, 44100);
  Stereo first = render(*filter, mono(std::vector<float>(tone.begin(), tone.begin() + 22050)));
  set(*filter, "slope", 3.0f);
  Stereo second = render(*filter, mono(std::vector<float>(tone.begin() + 22050, tone.end())));
  std::vector<float> joined = first.left;
  joined.insert(joined.end(), second.left.begin(), second.left.end());
  // The tone's own largest step is about 0.023, which puts the limit near 0.027.
  EXPECT_LT(max_step(joined), max_step(tone) * 1.2);
}

TEST(ResonantLowpass, ASlopeChangedWhilePlayingIsHeardOnceItHasFadedIn) {
  struct Change {
    float from, to;
  };
  // Two octaves above the 1000 Hz cutoff, neighbouring slopes differ by roughly 12 dB, so a slope
  // that never changed cannot pass the 0.5 dB tolerance.
  const auto high = sine(4000, 0.5f, 44100);
  auto level_db = [](const Stereo& s) {
    // Skips the first half second, which holds the fade and the remains of the earlier noise.
    return goertzel_db(std::span(s.left).subspan(22050), 4000.0);
  };
  for (const Change c : {Change{0, 3}, Change{3, 1}, Change{1, 2}, Change{2, 0}}) {
    SCOPED_TRACE("slope " + std::to_string(c.from) + " to " + std::to_string(c.to));
    auto filter =
        make_prepared("Filter", {{"cutoff_hz", 1000.0f}, {"resonance", 0.0f}, {"slope", c.from}});
    // Gets the filter running first, so that the new slope arrives in mid-sound.
    render(*filter, mono(white_noise(4410)));
    set(*filter, "slope", c.to);
    auto fresh =
        make_prepared("Filter", {{"cutoff_hz", 1000.0f}, {"resonance", 0.0f}, {"slope", c.to}});
    EXPECT_NEAR(level_db(render(*filter, mono(high))), level_db(render(*fresh, mono(high))), 0.5);
  }
}

}  // namespace
}  // namespace tavrin::test
