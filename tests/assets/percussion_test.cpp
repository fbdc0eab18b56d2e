// The percussion pads' sounds: every name of the pads' library has its sample, each sounds like
// what it is called (measured by where its energy sits), with the level and length of a pad hit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/assets/asset_files.h"
#include "tests/support/signal.h"

namespace tavrin::test {
namespace {

const std::vector<std::string> PERCUSSION = {
    "crash_1",   "crash_2",  "finger_slide", "gong",     "hat_closed", "hat_open",
    "kick_bass", "snare_1",  "snare_2",      "tom_1",    "tom_2",      "tom_3",
    "tom_4",     "wooden_1", "wooden_2",     "wooden_3", "wooden_4",   "wooden_5"};

Sound percussion(const std::string& name) {
  return load_sound("sound/percussion/" + name + ".wav");
}

// The spectral centroid (Hz) of the whole sound.
double centroid_hz(const Sound& s) {
  const int size = 4096;
  std::vector<float> padded = s.samples;
  if (padded.size() < size_t(2 * size)) padded.resize(2 * size, 0.0f);
  const auto spectrum = averaged_spectrum(padded, size);
  double weighted = 0, total = 0;
  for (int bin = 1; bin < int(spectrum.size()); ++bin) {
    const double e = spectrum[bin] * spectrum[bin];
    weighted += e * bin_frequency(bin, size);
    total += e;
  }
  return total > 0 ? weighted / total : 0.0;
}

TEST(PercussionSamples, EveryPadSoundIsAShortHitWithHeadroom) {
  for (const auto& name : PERCUSSION) {
    SCOPED_TRACE(name);
    const Sound s = percussion(name);
    ASSERT_EQ(s.sample_rate, 44100);
    const bool long_ring = name.starts_with("crash") || name == "gong";
    EXPECT_LT(s.seconds(), long_ring ? 8.0 : 4.0);
    EXPECT_GT(s.seconds(), 0.1);
    EXPECT_GE(peak_dbfs(s.samples), -6.0);
    EXPECT_LE(peak_dbfs(s.samples), -3.0);
    EXPECT_LT(std::abs(s.samples.front()), 1e-3);
    EXPECT_LT(std::abs(s.samples.back()), 1e-3);
  }
}

TEST(PercussionSamples, DrumsSitWhereTheirNamesSay) {
  EXPECT_LT(centroid_hz(percussion("kick_bass")), 200.0);
  EXPECT_GT(centroid_hz(percussion("hat_closed")), 5000.0);
  EXPECT_GT(centroid_hz(percussion("hat_open")), 5000.0);
  // Toms run from the high rack tom down to the floor tom, all below the snares' crack.
  double previous = 1e9;
  for (const std::string tom : {"tom_1", "tom_2", "tom_3", "tom_4"}) {
    const double c = centroid_hz(percussion(tom));
    EXPECT_LT(c, previous) << tom;
    previous = c;
  }
  for (const std::string snare : {"snare_1", "snare_2"})
    EXPECT_GT(centroid_hz(percussion(snare)), centroid_hz(percussion("tom_1"))) << snare;
  // Wood blocks from the highest to the lowest.
  previous = 1e9;
  for (int i = 1; i <= 5; ++i) {
    const double c = centroid_hz(percussion("wooden_" + std::to_string(i)));
    EXPECT_LT(c, previous) << "wooden_" << i;
    previous = c;
  }
}

TEST(PercussionSamples, OpenHatAndCymbalsRingLongerThanTheClosedHat) {
  // Time until the level has fallen 30 dB below the peak.
  auto decay_s = [](const Sound& s) {
    const double limit = peak(s.samples) * from_db(-30.0);
    size_t last = 0;
    for (size_t n = 0; n < s.samples.size(); ++n)
      if (std::abs(s.samples[n]) > limit) last = n;
    return double(last) / s.sample_rate;
  };
  const double closed = decay_s(percussion("hat_closed"));
  EXPECT_LT(closed, 0.25);
  EXPECT_GT(decay_s(percussion("hat_open")), 2.0 * closed);
  EXPECT_GT(decay_s(percussion("crash_1")), 1.0);
  EXPECT_GT(decay_s(percussion("gong")), 3.0);
}

}  // namespace
}  // namespace tavrin::test
