// Blending four pixels at a time must give the very pixels the one-at-a-time blend gives: spans
// of translucent colour, rows of glyphs and the prepared rows of strings and bars.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/render/blend.h"

namespace tavrin::render {
namespace {

// The fixed seed makes a failure repeatable. Each word is random in all four bytes, so the alpha
// byte of the background varies as well.
std::vector<uint32_t> random_pixels(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint32_t> px(n);
  for (auto& p : px) p = rng();
  return px;
}

struct Ink {
  uint8_t r, g, b;
};
// Channels at and next to both ends of their range, where a rounding slip or a carry between
// packed channels would show.
constexpr Ink INKS[] = {{0, 0, 0}, {255, 255, 255}, {242, 163, 58}, {1, 254, 128}};

TEST(Blending, SpansMatchThePixelByPixelBlend) {
  for (const Ink& ink : INKS) {
    for (uint32_t a : {1u, 2u, 77u, 128u, 200u, 254u}) {
      // With groups of four, 1 and 3 are all remainder, 4 and 8 leave none, and 5 and 17 leave one
      // pixel over.
      for (int n : {1, 3, 4, 5, 8, 17}) {
        SCOPED_TRACE(testing::Message() << "alpha " << a << ", " << n << " pixels");
        auto span = random_pixels(size_t(n), a * 31 + uint32_t(n));
        // Copied before blend_span overwrites the span in place.
        auto one_by_one = span;
        const uint32_t rb = pack_rb(ink.r, ink.b), ga = pack_ga(ink.g);
        blend_span(span.data(), n, rb, ga, a);
        for (auto& p : one_by_one) p = blend_word(p, rb, ga, a);
        EXPECT_EQ(span, one_by_one);
      }
    }
  }
}

TEST(Blending, GlyphRowsMatchThePixelByPixelBlend) {
  for (const Ink& ink : INKS) {
    for (uint32_t alpha : {255u, 200u, 1u}) {
      for (int n : {1, 4, 5, 13}) {
        SCOPED_TRACE(testing::Message() << "alpha " << alpha << ", " << n << " pixels");
        // Coverage as a glyph has it: runs of nothing, edges and solid ink.
        std::vector<uint8_t> cov(static_cast<size_t>(n));
        std::mt19937 rng(alpha + uint32_t(n));
        // About a third of the bytes are 0, a third 255 and the rest arbitrary.
        for (auto& c : cov) c = uint8_t(rng() % 3 == 0 ? 0 : rng() % 2 ? 255 : rng());
        auto px = random_pixels(size_t(n), alpha * 3 + uint32_t(n));
        auto expected = px;
        const uint32_t rb = pack_rb(ink.r, ink.b), ga = pack_ga(ink.g);
        for (int x = 0; x < n; ++x) {
          uint32_t a = cov[size_t(x)];
          // The colour's alpha scales the coverage: solid ink at alpha 200 gives div255(255 * 200)
          // = 200. A product that comes down to 0 must leave the pixel as it was.
          if (alpha != 255) a = div255(a * alpha);
          if (a > 0) expected[size_t(x)] = blend_word(px[size_t(x)], rb, ga, a);
        }
        blend_coverage(px.data(), cov.data(), n, rb, ga, alpha);
        EXPECT_EQ(px, expected);
      }
    }
  }
}

TEST(Blending, PreparedRunsMatchThePixelByPixelBlendAndLeaveUncoveredPixels) {
  for (const Ink& ink : INKS) {
    for (int n : {1, 2, 4, 7, 12}) {
      SCOPED_TRACE(testing::Message() << n << " pixels");
      // Coverage from none through partial to full, as across a string's width.
      std::vector<uint8_t> alpha(static_cast<size_t>(n));
      // The product wraps in its byte: x = 6 gives 222, x = 7 gives 259 - 256 = 3. A single pixel
      // gets 0, so that run covers nothing.
      for (int x = 0; x < n; ++x)
        alpha[size_t(x)] = uint8_t(x == 0 ? 0 : x == n - 1 ? 255 : x * 37);
      const uint32_t rb = pack_rb(ink.r, ink.b), ga = pack_ga(ink.g);
      CoverageRun run;
      // Prepared once and applied to three different backgrounds, so applying a run must not alter
      // it.
      run.prepare(rb, ga, alpha.data(), n);
      for (uint32_t row = 0; row < 3; ++row) {
        auto px = random_pixels(size_t(n), row * 7 + uint32_t(n));
        auto expected = px;
        for (int x = 0; x < n; ++x) {
          const uint32_t a = alpha[size_t(x)];
          // Full coverage replaces the pixel with the opaque ink, red in the lowest byte, whatever
          // was there before.
          if (a == 255) {
            expected[size_t(x)] =
                ink.r | uint32_t(ink.g) << 8 | uint32_t(ink.b) << 16 | 0xFF000000u;
          } else if (a > 0) {
            expected[size_t(x)] = blend_word(px[size_t(x)], rb, ga, a);
          }
        }
        run.apply(px.data());
        EXPECT_EQ(px, expected);
      }
    }
  }
}

}  // namespace
}  // namespace tavrin::render
