#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/dsp/decibels.h"
#include "platform/audio/dsp/simd.h"

namespace tavrin::audio {
namespace {

// The compressor and limiter convert levels on every sample with these; they must agree with
// the exact conversions far below what anyone hears.
TEST(LevelConversions, AgreeWithTheExactOnesToAThousandthOfADecibel) {
  for (double gain = 1e-9; gain < 1e4; gain *= 1.0007) {
    ASSERT_NEAR(fast_gain_to_db(static_cast<float>(gain)),
                20.0 * std::log10(static_cast<float>(gain)), 1e-3)
        << gain;
  }
  for (double db = -150.0; db < 100.0; db += 0.0137) {
    const double exact = std::pow(10.0, static_cast<float>(db) / 20.0);
    ASSERT_NEAR(fast_db_to_gain(static_cast<float>(db)) / exact, 1.0, 1e-4) << db;
  }
}

// The same conversions eight at a time, as the dynamics effects run them.
TEST(LevelConversions, EightAtATimeAgreeWithTheExactOnesAsWell) {
  simd::F8 gains, dbs;
  for (double gain = 1e-9; gain < 1e4; gain *= 1.0007 * 1.0007 * 1.0007 * 1.0007) {
    for (int j = 0; j < 8; ++j) gains[j] = static_cast<float>(gain * (1.0 + 0.0001 * j));
    const simd::F8 db = 6.02059991f * simd::log2(gains);
    for (int j = 0; j < 8; ++j) ASSERT_NEAR(db[j], 20.0 * std::log10(gains[j]), 1e-3) << gains[j];
  }
  for (double db = -150.0; db < 100.0; db += 0.05) {
    for (int j = 0; j < 8; ++j) dbs[j] = static_cast<float>(db + 0.006 * j);
    const simd::F8 gain = simd::exp2(dbs * 0.166096405f);
    for (int j = 0; j < 8; ++j)
      ASSERT_NEAR(gain[j] / std::pow(10.0, dbs[j] / 20.0), 1.0, 1e-4) << dbs[j];
  }
}

}  // namespace
}  // namespace tavrin::audio
