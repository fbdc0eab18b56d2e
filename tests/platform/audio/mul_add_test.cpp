#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "platform/audio/dsp/mul_add.h"

namespace tavrin::audio {
namespace {

using simd::fused_mul_add;

uint32_t bits_of(float x) {
  return std::bit_cast<uint32_t>(x);
}

// The browser's interpolator rounds each multiply-add with fused_mul_add and must give what a
// processor's fused multiply-add gives, or the page's sound drifts from the desktop's.
TEST(FusedMulAdd, RoundsOnceAsTheProcessorDoes) {
  struct Case {
    float a, b, c, want;
  };
  const Case cases[] = {
      {0x1p-1f, 0x1p-2f, 0x1p+0f, 0x1.2p+0f},
      {0x1.8p-3f, -0x1.4p+2f, 0x1.6p-1f, -0x1p-2f},
      // The product's rounding error survives the sum (two roundings give 0).
      {0x1.555556p-2f, 3.0f, -1.0f, 0x1p-25f},
      // Sums that double precision rounds onto the half-way point between two floats, from
      // below and from above, of either sign: rounding that double again picks the wrong float.
      {0x1.fffffcp-1f, 0x1.000002p-24f, 0x1.000002p+0f, 0x1.000002p+0f},
      {0x1.fffffcp-1f, -0x1.000002p-24f, 0x1.000002p+0f, 0x1.000002p+0f},
      {-0x1.fffff4p-1f, 0x1.000006p-24f, -0x1.000006p+0f, -0x1.000006p+0f},
      {0x1.fffff4p-1f, -0x1.000006p-24f, 0x1.000006p+0f, 0x1.000006p+0f},
  };
  for (const Case& t : cases)
    EXPECT_EQ(bits_of(fused_mul_add(t.a, t.b, t.c)), bits_of(t.want))
        << t.a << " * " << t.b << " + " << t.c;
}

TEST(FusedMulAdd, AgreesWithFmaOnSamplesAndOnHalfWaySums) {
  int half_way = 0, wrong = 0;
  const auto compare = [&](float a, float b, float c) {
    const float want = std::fma(a, b, c);
    if (float(double(a) * double(b) + double(c)) != want) ++half_way;
    if (bits_of(fused_mul_add(a, b, c)) != bits_of(want)) ++wrong;
  };
  // a = 1 -+ m ulp and b = 2^-24 (1 + m ulp) put a product of 2^-24 (1 - m^2 2^-46) on top of
  // c, just beside the half-way point of c's last place.
  for (int m = 1; m < 500; ++m) {
    for (int n = -9; n <= 9; n += 2) {
      for (float sign : {1.0f, -1.0f}) {
        const float a = std::ldexp(float((1 << 23) - m), -23);
        const float b = sign * std::ldexp(float((1 << 23) + m), -47);
        const float c = 1.0f + std::ldexp(float(n), -23);
        compare(a, b, c);
        compare(-a, b, -c);
      }
    }
  }
  // What the interpolator multiplies: taps and blends below 1, samples up to 32768, and sums.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  for (int i = 0; i < 1000000; ++i)
    compare(unit(random), 32768.0f * unit(random), std::ldexp(unit(random), int(random() % 32) - 16));
  EXPECT_GT(half_way, 1000);  // the sweep reaches the cases the correction is for
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace tavrin::audio
