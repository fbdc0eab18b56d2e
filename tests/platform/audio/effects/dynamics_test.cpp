/*
 * Feeds known signals to the compressor and the limiter and compares the output with the gain
 * curve their settings describe. Steady tones give levels in decibels, while loud signals and a
 * ramp are checked sample by sample. An effect carries its envelope from one render to the next,
 * so nearly every measurement prepares a fresh one.
 */
#include <gtest/gtest.h>

#include "tests/platform/audio/effects/effect_rendering.h"
#include "tests/support/signal.h"

namespace tavrin::test {
namespace {

// The output level of a steady 1 kHz sine after the envelope settled.
double steady_level_db(audio::Effect& effect, double in_db) {
  const auto tone = sine(1000, static_cast<float>(from_db(in_db)), 44100 * 2);
  const Stereo out = render(effect, mono(tone));
  // Only the second of the two seconds is measured, which leaves the attack out. The level is read
  // at 1 kHz alone, so harmonics added by the effect do not count.
  return goertzel_db(std::span(out.left).subspan(44100), 1000.0);
}

TEST(Compressor, AboveTheThresholdTheLevelRisesByOneOverTheRatio) {
  for (const float ratio : {2.0f, 4.0f, 10.0f}) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    auto settings = Settings{{"threshold_db", -30.0f}, {"ratio", ratio}, {"release_ms", 500.0f}};
    auto quiet = make_prepared("Compressor", settings);
    auto loud = make_prepared("Compressor", settings);
    const double low = steady_level_db(*quiet, -20.0);
    const double high = steady_level_db(*loud, -8.0);
    // At ratio 4, the input at -20 dB is 10 dB over the threshold and comes out 2.5 dB over, at
    // -27.5; the one at -8 is 22 dB over and comes out 5.5 over, at -24.5. The 12 dB between them
    // shrink to 3.
    EXPECT_NEAR(high - low, 12.0 / ratio, 0.3);
    // At the threshold's level nothing is taken away; above it, (x - T)(1 - 1/R).
    EXPECT_NEAR(low, -30.0 + 10.0 / ratio, 0.3);
  }
}

TEST(Compressor, BelowTheThresholdOnlyTheMakeUpGainAndMixApply) {
  auto c = make_prepared("Compressor", {{"threshold_db", -10.0f}, {"gain_db", 6.0f}});
  // The tone is 20 dB under the threshold, so only the gain applies: -30 + 6 = -24.
  EXPECT_NEAR(steady_level_db(*c, -30.0), -24.0, 0.1);
  // Mix 0 is the dry sound however hard the compressor works; mix 0.5 is halfway in amplitude.
  auto dry =
      make_prepared("Compressor", {{"threshold_db", -40.0f}, {"ratio", 48.0f}, {"mix", 0.0f}});
  EXPECT_NEAR(steady_level_db(*dry, -10.0), -10.0, 0.1);
  auto full = make_prepared("Compressor",
                            {{"threshold_db", -40.0f}, {"ratio", 48.0f}, {"release_ms", 1000.0f}});
  auto half = make_prepared(
      "Compressor",
      {{"threshold_db", -40.0f}, {"ratio", 48.0f}, {"release_ms", 1000.0f}, {"mix", 0.5f}});
  const double compressed = from_db(steady_level_db(*full, -10.0));
  // The full compressor leaves about -39.4 dB, an amplitude near 0.011, and the dry tone has
  // 0.316, so the mix should be near 0.164. Averaging the decibels instead would give about 0.058,
  // far outside the tolerance.
  EXPECT_NEAR(from_db(steady_level_db(*half, -10.0)), 0.5 * compressed + 0.5 * from_db(-10.0),
              0.01);
}

TEST(Limiter, OutputNeverExceedsTheCeiling) {
  struct Case {
    float ceiling, threshold, soft_clip, ratio;
  };
  const Case cases[] = {{-0.1f, 0, 2, 10}, {-6, -20, 0, 3}, {-20, -30, 6, 20}, {-1, 0, 6, 3}};
  // All but one of these go far beyond full scale, and the lone impulse of 50 gives the limiter no
  // lead-in to react to.
  const std::vector<Stereo> signals = {
      {white_noise(44100, 4.0f, 1), white_noise(44100, 4.0f, 2)},
      mono(sine(100, 8.0f, 44100)),
      mono(sine(5000, 1.0f, 44100)),
      mono(impulse(44100, 100, 50.0f)),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ceiling " + std::to_string(c.ceiling));
    for (const Stereo& s : signals) {
      auto limiter = make_prepared("Limiter", {{"ceiling_db", c.ceiling},
                                               {"threshold_db", c.threshold},
                                               {"soft_clip_db", c.soft_clip},
                                               {"soft_clip_ratio", c.ratio}});
      const Stereo out = render(*limiter, s);
      // The small factor leaves room for float rounding only.
      EXPECT_LE(peak(out.left), from_db(c.ceiling) * (1 + 1e-6));
      EXPECT_LE(peak(out.right), from_db(c.ceiling) * (1 + 1e-6));
    }
  }
}

TEST(Limiter, QuietSoundOnlyGetsTheMakeUpAndTheCurveIsContinuous) {
  auto limiter = make_prepared(
      "Limiter", {{"ceiling_db", -1.0f}, {"threshold_db", -7.0f}, {"soft_clip_db", 3.0f}});
  // Well below the knee (-4 dB after make-up): a clean gain of 6 dB.
  const auto tone = sine(440, static_cast<float>(from_db(-20)), 44100);
  const Stereo out = render(*limiter, mono(tone));
  // The make-up is the ceiling minus the threshold: -1 - (-7) = 6 dB. It lifts the tone from -20
  // to -14 dB, still 10 dB under the knee.
  EXPECT_NEAR(goertzel_db(out.left, 440) - goertzel_db(tone, 440), 6.0, 0.05);
  // A slow ramp through the knee and beyond gives no jumps in the transfer curve.
  std::vector<float> ramp(44100);
  for (size_t i = 0; i < ramp.size(); ++i)
    ramp[i] = 2.0f * static_cast<float>(i) / static_cast<float>(ramp.size());
  auto fresh = make_prepared(
      "Limiter", {{"ceiling_db", -1.0f}, {"threshold_db", -7.0f}, {"soft_clip_db", 3.0f}});
  const Stereo shaped = render(*fresh, mono(ramp));
  // The ramp climbs by about 4.5e-5 per sample, or 9e-5 after the make-up gain of two, so the
  // bound passes the steepest regular slope but not a jump.
  EXPECT_LT(max_step(shaped.left), 5e-4);
  // The curve must never turn downwards either; ASSERT stops at the first sample that does instead
  // of reporting thousands.
  for (size_t i = 1; i < shaped.left.size(); ++i) ASSERT_GE(shaped.left[i], shaped.left[i - 1]);
}

}  // namespace
}  // namespace tavrin::test
