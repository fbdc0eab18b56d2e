#include "platform/core/compat/shortest_double.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <version>

namespace tavrin {
namespace {

std::string shortest(double d) {
  char buf[64];
  const auto r = compat::shortest_double_text(buf, buf + sizeof buf, d);
  EXPECT_EQ(r.ec, std::errc()) << d;
  return std::string(buf, r.ptr);
}

// The texts a document or preset file holds for these values, whichever library wrote them.
TEST(ShortestDouble, LaysTextOutAsToChars) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<double, const char*> cases[] = {
      {0.1, "0.1"},
      {-0.0, "-0"},
      {0.0, "0"},
      {1.0, "1"},
      {-11.42, "-11.42"},
      {100000.0, "1e+05"},  // scientific where it is shorter
      {123456.0, "123456"},
      {0.0001, "1e-04"},
      {0.00123, "0.00123"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {9007199254740993.0, "9007199254740992"},
      // Fixed past 2^53 shows the integer the double is, not the shortest digits padded.
      {123456789012345680000.0, "123456789012345683968"},
      {inf, "inf"},
      {-inf, "-inf"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(shortest(value), text) << text;
}

TEST(ShortestDouble, RefusesATooSmallBuffer) {
  char buf[4];
  const auto r = compat::shortest_double_text(buf, buf + sizeof buf, 0.125);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buf + sizeof buf);
}

#if defined(__cpp_lib_to_chars)
// Where the library has it, the same text as std::to_chars for random doubles of every
// magnitude, decimal fractions and integers, and the doubles at and beside every power of two
// (where the gap below is half the gap above).
TEST(ShortestDouble, MatchesToCharsExactly) {
  std::mt19937_64 rng(77);
  const auto check = [](double d) {
    char buf[64];
    const auto want = std::to_chars(buf, buf + sizeof buf, d);
    ASSERT_EQ(shortest(d), std::string(buf, want.ptr)) << std::bit_cast<uint64_t>(d);
  };
  for (int i = 0; i < 100000; ++i) {
    const double d = std::bit_cast<double>(rng());
    if (!std::isnan(d)) check(d);
  }
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 50000; ++i) {
    check(unit(rng));
    check(std::round(unit(rng) * 1e6) / 1000);
    check(double(rng() >> (rng() % 64)));
  }
  for (int e = -1074; e < 1024; ++e) {
    const double p = std::ldexp(1.0, e);
    check(p);
    check(std::nextafter(p, 0.0));
    check(std::nextafter(p, std::numeric_limits<double>::infinity()));
  }
}
#endif

}  // namespace
}  // namespace tavrin
