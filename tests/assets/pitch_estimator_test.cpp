// The YIN estimator the asset tests rely on, against tones of known pitch.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/pitch.h"

namespace tavrin::test {
namespace {

// A plucked-like tone: harmonics falling 1/k, with a weak fundamental when asked.
std::vector<float> harmonic_tone(double hz, double fundamental_level, int frames) {
  std::vector<float> x(frames);
  for (int n = 0; n < frames; ++n) {
    // Only the fundamental is scaled by the given level; the harmonics keep their 1/k strengths.
    double t = n / 44100.0, v = fundamental_level * std::sin(2 * M_PI * hz * t);
    // Adding k to the phase keeps the harmonics from all starting at zero together, and the 20 kHz
    // bound keeps them below half the sample rate.
    for (int k = 2; k <= 10 && k * hz < 20000; ++k) v += std::sin(2 * M_PI * k * hz * t + k) / k;
    x[n] = float(0.3 * v);
  }
  return x;
}

TEST(PitchEstimator, ReadsGuitarRangeTonesWithinACent) {
  for (double hz : {82.4069, 110.0, 146.832, 196.0, 246.942, 329.628, 659.255, 1318.51}) {
    // At 0.3 the fundamental is weaker than the second harmonic at 0.5, so following the loudest
    // partial would read an octave too high.
    for (double fundamental : {1.0, 0.3}) {
      SCOPED_TRACE(testing::Message() << hz << " Hz, fundamental " << fundamental);
      const auto x = harmonic_tone(hz, fundamental, 44100);
      EXPECT_NEAR(cents_between(yin_pitch(x), hz), 0.0, 1.0);
      EXPECT_NEAR(cents_between(median_pitch(x), hz), 0.0, 1.0);
    }
  }
}

TEST(PitchEstimator, FindsNoPitchInSilenceOrNoise) {
  std::vector<float> silence(8192, 0.0f);
  EXPECT_EQ(yin_pitch(silence), 0.0);
  std::vector<float> noise(8192);
  // The fixed seed and the wrapping unsigned arithmetic give the same noise on every run.
  uint32_t state = 12345;
  for (float& v : noise) {
    state = state * 1664525u + 1013904223u;
    v = float(int32_t(state) / 2147483648.0);
  }
  EXPECT_EQ(yin_pitch(noise), 0.0);
  EXPECT_EQ(yin_pitch(std::vector<float>(100, 0.5f)), 0.0);
}

TEST(PitchEstimator, CentsAreSignedAndOctavesAreTwelveHundred) {
  EXPECT_NEAR(cents_between(880.0, 440.0), 1200.0, 1e-9);
  // Three cents flat of 440 Hz is about 439.24 Hz, and the result must come out negative.
  EXPECT_NEAR(cents_between(440.0 * std::pow(2.0, -3.0 / 1200.0), 440.0), -3.0, 1e-9);
}

}  // namespace
}  // namespace tavrin::test
