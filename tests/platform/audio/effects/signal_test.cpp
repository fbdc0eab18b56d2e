/*
 * Tests the measuring tools themselves against signals whose amplitude, level or cutoff is known
 * by calculation, since the effect tests rely on their readings.
 */
#include "tests/support/signal.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrin::test {
namespace {

TEST(SignalInstruments, ReadKnownSignalsCorrectly) {
  const auto tone = sine(1000, 0.5f, 44100);
  EXPECT_NEAR(goertzel_amplitude(tone, 1000), 0.5, 0.005);
  EXPECT_LT(goertzel_db(tone, 3000), -80.0);
  EXPECT_NEAR(rms_dbfs(sine(440, 1.0f, 44100)), -3.01, 0.01);
  EXPECT_NEAR(peak_dbfs(tone), to_db(0.5), 0.001);
  // The tone sits exactly on bin 93, about 1001.3 Hz, so its amplitude is not shared with
  // neighbouring bins.
  const auto spectrum =
      magnitude_spectrum(sine(static_cast<float>(bin_frequency(93, 4096)), 0.25f, 4096), 4096);
  EXPECT_NEAR(spectrum[93], 0.25, 0.001);
  EXPECT_EQ(frequency_bin(bin_frequency(93, 4096), 4096), 93);
  const auto noise = white_noise(1 << 16, 1.0f, 5);
  // Noise spread evenly between -1 and 1 has an RMS of 1 / sqrt(3), about 0.577.
  EXPECT_NEAR(rms(noise), 1.0 / std::sqrt(3.0), 0.01);
  EXPECT_EQ(noise, white_noise(1 << 16, 1.0f, 5));
  EXPECT_EQ(peak_index(impulse(100, 42, -2.0f)), 42);
}

TEST(SignalInstruments, FindTheEdgeOfAOnePoleLowpass) {
  // y[n] = (1 - a) x[n] + a y[n-1] has its half-power point where |H| = 1 / sqrt(2).
  const double a = 0.9;
  std::vector<float> ir(8192);
  double y = 0.0;
  for (size_t n = 0; n < ir.size(); ++n) {
    // The input is 1 at n = 0 only, giving 0.1, 0.09, 0.081 and so on.
    y = (n == 0 ? 1.0 - a : 0.0) + a * y;
    ir[n] = static_cast<float>(y);
  }
  // cos(w) = 1 - (1 - a)^2 / (2a) at the -3 dB point.
  const double w = std::acos(1.0 - (1.0 - a) * (1.0 - a) / (2.0 * a));
  // The edge is near 740 Hz; a search ending at 100 Hz misses it and returns a negative value.
  EXPECT_NEAR(cutoff_frequency(ir, 10, 10, 20000), w * 44100 / (2 * M_PI), 2.0);
  EXPECT_LT(cutoff_frequency(ir, 10, 10, 100), 0.0);
}

}  // namespace
}  // namespace tavrin::test
