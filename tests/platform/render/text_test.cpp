/*
 * Renders text into an offscreen frame and checks the pixels and reported sizes against SDL_ttf's
 * own output and the expected layout. The drawing tests share one order: begin the frame, clear it
 * to black, draw, end the frame, then read pixels back. The black ground matters because ink()
 * takes brightness for glyph coverage. FontRendering supplies the independent reference, and the
 * UTF-8 test needs no frame.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/render/glyph_cache.h"
#include "platform/render/offscreen.h"
#include "tests/platform/render/font_path.h"

namespace tavrin::render {
namespace {

constexpr Color BLACK{0, 0, 0, 255};
constexpr Color WHITE{255, 255, 255, 255};

struct Ink {
  // The bounds start inverted so that the first lit pixel replaces them. A frame without ink keeps
  // these values, so emptiness is read from total, which stays 0.
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  double total = 0;
};

Ink ink(const OffscreenFrame& f) {
  Ink k;
  for (int y = 0; y < f.height(); ++y)
    for (int x = 0; x < f.width(); ++x) {
      int v = f.pixel(x, y).g;
      // The cut at 40 of 255 keeps faint antialiased edges from widening the bounds. Green stands
      // for coverage, so text with green 0xA3 (163) needs about a quarter coverage to count.
      if (v < 40) continue;
      k.left = std::min(k.left, x), k.right = std::max(k.right, x);
      k.top = std::min(k.top, y), k.bottom = std::max(k.bottom, y);
      k.total += v / 255.0;
    }
  return k;
}

// The font's own rendering of a text, as coverage in alpha.
struct FontRendering {
  explicit FontRendering(const char* s, int size, int* width = nullptr) {
    EXPECT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont(test::font_path().c_str(), size);
    EXPECT_NE(font, nullptr);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (width) TTF_SizeUTF8(font, s, width, nullptr);
    SDL_Surface* whole = TTF_RenderUTF8_Blended(font, s, SDL_Color{255, 255, 255, 255});
    // RGBA32 means red, green, blue, alpha in memory on either endianness, which lets alpha() read
    // byte 3 of a pixel. The surface owns its pixels and outlives the font closed below.
    surface = SDL_ConvertSurfaceFormat(whole, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(whole);
    TTF_CloseFont(font);
    TTF_Quit();
  }
  ~FontRendering() { SDL_FreeSurface(surface); }
  int alpha(int x, int y) const {
    return static_cast<uint8_t*>(surface->pixels)[y * surface->pitch + x * 4 + 3];
  }
  SDL_Surface* surface;
};

TEST(CanvasText, EachGlyphSitsWhereTheFontPutsIt) {
  // Letters reaching left of the pen (T, j), below the baseline (g, y), and a wide one; each
  // after a space, where the font's own rendering puts the pen where ours does.
  for (const char* s : {" T", " j", " g", " W", " y", " \xC3\x91"}) {
    SCOPED_TRACE(s);
    constexpr int SIZE = 36;
    OffscreenFrame frame(test::font_path(), 100, 80);
    auto& c = frame.begin_frame();
    c.clear(BLACK);
    c.text(s, {10, 10}, SIZE, WHITE);
    frame.end_frame();
    FontRendering font(s, SIZE);
    double diff = 0, ink_sum = 0;
    for (int y = 0; y < font.surface->h; ++y)
      for (int x = 0; x < font.surface->w; ++x) {
        // White on black makes red equal coverage, and the offset of 10 undoes the draw position.
        // Dividing by the font's total coverage below makes the limit relative: 3 units may differ
        // in 100, whatever the glyph's size.
        diff += std::abs(font.alpha(x, y) - frame.pixel(10 + x, 10 + y).r);
        ink_sum += font.alpha(x, y);
      }
    EXPECT_LT(diff / ink_sum, 0.03);
  }
}

TEST(CanvasText, LineWidthFollowsTheFont) {
  // No kerning pairs here, so only the rounding of each advance may differ.
  const char* s = "Metal Clean 120 BPM";
  OffscreenFrame frame(test::font_path(), 600, 80);
  auto& c = frame.begin_frame();
  int font_width = 0;
  FontRendering font(s, 36, &font_width);
  EXPECT_NEAR(c.measure_text(s, 36).x, font_width, 3);
  frame.end_frame();
}

TEST(CanvasText, KerningPairsCloseUp) {
  OffscreenFrame frame(test::font_path(), 300, 80);
  auto& c = frame.begin_frame();
  double pair = c.measure_text("AV", 40).x;
  // Separate calls cannot see the neighbouring letter, so their sum is the unkerned width.
  double apart = c.measure_text("A", 40).x + c.measure_text("V", 40).x;
  frame.end_frame();
  EXPECT_LT(pair, apart);
}

TEST(CanvasText, MeasureMatchesWhatIsDrawnAtAnyScale) {
  for (double scale : {1.0, 0.625, 1.5}) {
    SCOPED_TRACE(scale);
    OffscreenFrame frame(test::font_path(), 700, 120, scale);
    auto& c = frame.begin_frame();
    c.clear(BLACK);
    Vec2 size = c.measure_text("Changed to Metal", 32);
    c.text("Changed to Metal", {20, 10}, 32, WHITE);
    frame.end_frame();
    Ink k = ink(frame);
    // Dividing by the scale returns pixels to canvas units; the + 1 is there because both bounds
    // are inclusive. The tolerance below is six frame pixels: 9.6 units at 0.625, 4 at 1.5.
    double drawn_width = (k.right - k.left + 1) / scale;
    EXPECT_NEAR(drawn_width, size.x, 6 / scale);
    EXPECT_GT(size.y, 32);
    EXPECT_LT(size.y, 45);
    EXPECT_NEAR(k.left / scale, 20, 4 / scale);
  }
}

TEST(CanvasText, AlignmentPlacesTheLineAroundThePosition) {
  struct Row {
    Align align;
    double expected_centre;  // of the ink, relative to the given x
    double half_width_sign;
  };
  const Row rows[] = {{Align::Left, +1, 0}, {Align::Center, 0, 0}, {Align::Right, -1, 0}};
  for (const auto& row : rows) {
    OffscreenFrame frame(test::font_path(), 720, 100);
    auto& c = frame.begin_frame();
    c.clear(BLACK);
    double w = c.measure_text("Exit", 40).x;
    c.text("Exit", {360, 20}, 40, WHITE, row.align);
    frame.end_frame();
    Ink k = ink(frame);
    double centre = (k.left + k.right) / 2.0;
    EXPECT_NEAR(centre, 360 + row.expected_centre * w / 2, 4);
    EXPECT_GE(k.top, 20);
  }
}

TEST(CanvasText, NewlinesStartLinesBelowAndColourApplies) {
  OffscreenFrame frame(test::font_path(), 400, 200);
  auto& c = frame.begin_frame();
  c.clear(BLACK);
  Vec2 one = c.measure_text("Tavrin", 30);
  Vec2 two = c.measure_text("Tavrin\nRecord", 30);
  c.text("Tavrin\nRecord", {10, 10}, 30, Color::hex(0xF2A33A));
  frame.end_frame();
  EXPECT_NEAR(two.y, 2 * one.y, 0.01);
  Ink k = ink(frame);
  EXPECT_GT(k.bottom - 10, one.y);  // the second line is drawn below the first
  // The brightest pixel carries the accent colour, not white.
  Color best{};
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 400; ++x)
      if (frame.pixel(x, y).r > best.r) best = frame.pixel(x, y);
  // Blending with black dims edge pixels, so the highest red comes from a fully covered one.
  EXPECT_EQ(best.r, 0xF2);
  EXPECT_NEAR(best.g, 0xA3, 2);
  EXPECT_NEAR(best.b, 0x3A, 2);
}

TEST(Utf8, BrokenSequencesBecomeReplacementCharacters) {
  EXPECT_EQ(decode_utf8("a\xC3\xB1z"), (std::vector<uint32_t>{'a', 0xF1, 'z'}));
  EXPECT_EQ(decode_utf8("\xF0\x9F\x8E\xB8"), (std::vector<uint32_t>{0x1F3B8}));
  EXPECT_EQ(decode_utf8("a\xC3"), (std::vector<uint32_t>{'a', 0xFFFD}));
  // The literal is split because the hex escape would otherwise take the b as another digit.
  EXPECT_EQ(decode_utf8("\xFF"
                        "b"),
            (std::vector<uint32_t>{0xFFFD, 'b'}));
  // 0x28 cannot continue the sequence that 0xE2 opens, so it is kept as '(' and the stray 0xA1
  // gets its own replacement.
  EXPECT_EQ(decode_utf8("\xE2\x28\xA1"), (std::vector<uint32_t>{0xFFFD, '(', 0xFFFD}));
}

TEST(CanvasText, MissingFontDrawsNothingAndMeasuresZero) {
  OffscreenFrame frame("/nonexistent/font.ttf", 100, 100);
  auto& c = frame.begin_frame();
  c.clear(BLACK);
  c.text("Tavrin", {0, 0}, 30, WHITE);
  EXPECT_EQ(c.measure_text("Tavrin", 30).x, 0);
  frame.end_frame();
  EXPECT_EQ(ink(frame).total, 0);
}

}  // namespace
}  // namespace tavrin::render
