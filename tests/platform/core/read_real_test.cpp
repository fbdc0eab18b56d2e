/*
 * Holds read_real_portable to the results of std::from_chars: which texts it takes, how far it
 * reads, which error it gives and what it leaves in the value. A hand-written table fixes the
 * grammar on every build. Where the standard library offers the floating-point conversions, random
 * texts are also compared with from_chars itself. Both tests go through read_portable, which
 * gathers the three results into one Reading.
 */
#include "platform/core/read_real.h"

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

// used is the number of characters read, counted from the start of the text. It is 0 for text that
// is no number, but the full length of a number that is merely out of range.
struct Reading {
  std::errc ec;
  size_t used;
  double value;
};

Reading read_portable(const std::string& s) {
  double v = -7.0;  // shows whether a refusal left the value alone
  const auto r = read_real_portable(s.data(), s.data() + s.size(), v);
  return {r.ec, static_cast<size_t>(r.ptr - s.data()), v};
}

TEST(ReadReal, PortableReadingTakesTheFromCharsGrammar) {
  const double untouched = -7.0;
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string text;
    std::errc ec;
    size_t used;
    double value;
  };
  // An unfinished exponent is given back, so "1e+" reads only its "1", and "0x1p3" stops after the
  // zero because hexadecimal is not taken. "infin" counts as "inf". A zero with a huge exponent is
  // still zero, but 1e400 is out of range: its five characters are used and the value stays at -7.
  // A leading space or plus is refused, which strtod would accept.
  const Case cases[] = {
      {"0.25", std::errc(), 4, 0.25},
      {"-11.42", std::errc(), 6, -11.42},
      {"16000", std::errc(), 5, 16000.0},
      {"1.5e3x", std::errc(), 5, 1500.0},
      {"1e", std::errc(), 1, 1.0},
      {"1e+", std::errc(), 1, 1.0},
      {"1.", std::errc(), 2, 1.0},
      {".5", std::errc(), 2, 0.5},
      {"0x1p3", std::errc(), 1, 0.0},
      {"INF", std::errc(), 3, inf},
      {"-Infinity", std::errc(), 9, -inf},
      {"infin", std::errc(), 3, inf},
      {"4e-320", std::errc(), 6, 4e-320},
      {"1.7976931348623157e308", std::errc(), 22, 1.7976931348623157e308},
      {"0e99999", std::errc(), 7, 0.0},
      {"1e400", std::errc::result_out_of_range, 5, untouched},
      {"-1e400", std::errc::result_out_of_range, 6, untouched},
      {"1e-400", std::errc::result_out_of_range, 6, untouched},
      {"1.7976931348623159e308", std::errc::result_out_of_range, 22, untouched},
      {"1e5000000000000000000", std::errc::result_out_of_range, 21, untouched},
      {"", std::errc::invalid_argument, 0, untouched},
      {"-", std::errc::invalid_argument, 0, untouched},
      {".", std::errc::invalid_argument, 0, untouched},
      {" 1", std::errc::invalid_argument, 0, untouched},
      {"+1", std::errc::invalid_argument, 0, untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Reading r = read_portable(c.text);
    EXPECT_EQ(r.ec, c.ec);
    EXPECT_EQ(r.used, c.used);
    EXPECT_EQ(r.value, c.value);
  }
  // These need their own checks: -0.0 compares equal to 0.0, and a NaN compares unequal even to
  // itself, so the table's EXPECT_EQ could not judge them.
  EXPECT_TRUE(std::signbit(read_portable("-0").value));
  EXPECT_TRUE(std::isnan(read_portable("nan").value));
  EXPECT_TRUE(std::signbit(read_portable("-nan").value));
  // A bracketed suffix belongs to the NaN only when it is closed: "NaN(abc)" uses all 8
  // characters, "nan(" only the first 3.
  EXPECT_EQ(read_portable("NaN(abc)").used, 8u);
  EXPECT_EQ(read_portable("nan(").used, 3u);
}

#if defined(__cpp_lib_to_chars)
// Where both exist, the portable reading gives from_chars' results bit for bit, so a build on
// either library reads every document, preset file and replay alike.
TEST(ReadReal, PortableReadingMatchesFromCharsBitForBit) {
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 rng(1234);
  // Half of the 32 characters are digits, with 0 and 9 four times each, so many of the random
  // texts hold a number at the start; the rest are the letters and signs of exponents, infinities,
  // NaNs and hexadecimal.
  const std::string alphabet = "0123456789000999.eE-+naifINFxp()";
  const auto check = [](const std::string& s) {
    // The same starting value as in read_portable, so when both refuse, the comparison also shows
    // that neither wrote to it.
    double expected = -7.0;
    const auto want = std::from_chars(s.data(), s.data() + s.size(), expected);
    const Reading got = read_portable(s);
    ASSERT_EQ(got.ec, want.ec) << s;
    ASSERT_EQ(got.used, static_cast<size_t>(want.ptr - s.data())) << s;
    // For NaNs only the sign is compared, not the remaining bits.
    if (std::isnan(expected)) {
      ASSERT_TRUE(std::isnan(got.value)) << s;
      ASSERT_EQ(std::signbit(got.value), std::signbit(expected)) << s;
    } else {
      // Comparing bits tells -0.0 from 0.0 and allows no rounding difference, not even in the last
      // place.
      ASSERT_EQ(std::bit_cast<uint64_t>(got.value), std::bit_cast<uint64_t>(expected)) << s;
    }
  };
  for (int i = 0; i < 200000; ++i) {
    std::string s;
    const size_t n = 1 + rng() % 24;
    for (size_t k = 0; k < n; ++k) s += alphabet[rng() % alphabet.size()];
    check(s);
  }
  // Shortest round-trip texts of random doubles, and values at the rounding edges.
  for (int i = 0; i < 200000; ++i) {
    // Two 32-bit draws fill all 64 bits, so subnormals, infinities and NaNs turn up as well as
    // ordinary numbers.
    const double d = std::bit_cast<double>((uint64_t{rng()} << 32) | rng());
    char buf[64];
    const auto w = std::to_chars(buf, buf + sizeof buf, d);
    check(std::string(buf, w.ptr));
    std::string longer(buf, w.ptr);
    // Texts with an "n" or "i" are inf and nan, where more digits would not belong to the number.
    // For the others the digits lengthen whatever comes last: 2.5 becomes 2.54999..., and a text
    // ending in an exponent gets a longer exponent.
    if (longer.find_first_of("ni") == std::string::npos) check(longer + "4999999999999999999");
  }
}
#endif

}  // namespace
}  // namespace tavrin
