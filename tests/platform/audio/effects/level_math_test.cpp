#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/effects/dsp_math.h"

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

}  // namespace
}  // namespace tavrin::audio
