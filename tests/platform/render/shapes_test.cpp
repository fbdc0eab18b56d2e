#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/render/offscreen.h"
#include "tests/platform/render/font_path.h"

namespace tavrin::render {
namespace {

constexpr Color BLACK{0, 0, 0, 255};
constexpr Color WHITE{255, 255, 255, 255};

// Ink summed over the frame, in pixels fully covered: white drawn on black.
double covered_area(const OffscreenFrame& f) {
  double sum = 0;
  for (int y = 0; y < f.height(); ++y)
    for (int x = 0; x < f.width(); ++x) sum += f.pixel(x, y).r / 255.0;
  return sum;
}

int partly_covered_pixels(const OffscreenFrame& f) {
  int n = 0;
  for (int y = 0; y < f.height(); ++y)
    for (int x = 0; x < f.width(); ++x) {
      auto r = f.pixel(x, y).r;
      if (r > 20 && r < 235) ++n;
    }
  return n;
}

struct ShapeCase {
  const char* name;
  void (*draw)(Canvas&);
  double expected_area;
  double edge_length;  // of every outline the shape has
};

constexpr double PI = std::numbers::pi;

const ShapeCase SHAPES[] = {
    {"circle",
     [](Canvas& c) {
       c.fill_circle({100, 100}, 40.3, WHITE);
     },
     PI * 40.3 * 40.3, 2 * PI * 40.3},
    {"rounded rect",
     [](Canvas& c) {
       c.fill_rounded_rect({20.5, 30.25, 150, 90}, 16, WHITE);
     },
     150 * 90 - (4 - PI) * 16 * 16, 2 * (150 + 90) - (8 - 2 * PI) * 16},
    {"ring",
     [](Canvas& c) {
       c.stroke_circle({100, 100}, 50, 6, WHITE);
     },
     2 * PI * 50 * 6, 2 * PI * 50 * 2},
    {"rounded outline",
     [](Canvas& c) {
       c.stroke_rounded_rect({30, 30, 120, 100}, 16, 4, WHITE);
     },
     // The outline's centre line: straight sides plus four quarter circles.
     (2 * (120 - 32) + 2 * (100 - 32) + 2 * PI * 16) * 4,
     (2 * (120 - 32) + 2 * (100 - 32) + 2 * PI * 16) * 2},
    {"slanted thick line",
     [](Canvas& c) {
       c.line({20, 30}, {170, 150}, 5, WHITE);
     },
     std::hypot(150.0, 120.0) * 5, std::hypot(150.0, 120.0) * 2 + 10},
    // Sharp corners and edges off the pixel grid: the fading rows must be partly covered on
    // every side, not filled solid.
    {"rectangle between pixels",
     [](Canvas& c) {
       c.fill_rect({20.4, 30.4, 150.2, 90.3}, WHITE);
     },
     150.2 * 90.3, 2 * (150.2 + 90.3)},
    {"sharp outline",
     [](Canvas& c) {
       c.stroke_rounded_rect({30.3, 40.6, 120, 100}, 0, 3, WHITE);
     },
     (123.0 * 103.0) - (117.0 * 97.0), 4 * (120 + 100)},
    {"string along the neck",
     [](Canvas& c) {
       c.line({100.3, 10.6}, {100.3, 190.2}, 4.6, WHITE);
     },
     179.6 * 4.6, 2 * 179.6 + 9.2},
    {"bar across",
     [](Canvas& c) {
       c.line({180.2, 99.4}, {12.5, 99.4}, 1.0, WHITE);
     },
     167.7, 2 * 167.7 + 2},
    {"concave polygon",
     [](Canvas& c) {
       const Vec2 l_shape[] = {{20.5, 20.5}, {180.5, 20.5}, {180.5, 60.5},
                               {60.5, 60.5}, {60.5, 180.5}, {20.5, 180.5}};
       c.fill_polygon(l_shape, WHITE);
     },
     160 * 40 + 40 * 120, 2 * (160 + 160)},
};

TEST(CanvasShapes, CoverTheirAreaWithSoftEdges) {
  for (const auto& shape : SHAPES) {
    SCOPED_TRACE(shape.name);
    OffscreenFrame frame(test::font_path(), 200, 200);
    ASSERT_TRUE(frame.ok());
    auto& c = frame.begin_frame();
    c.clear(BLACK);
    shape.draw(c);
    frame.end_frame();
    // Every edge where it belongs, to a small fraction of a pixel along its whole length.
    EXPECT_NEAR(covered_area(frame), shape.expected_area, shape.edge_length * 0.05);
    // Antialiased: the outline is made of partly covered pixels, not a staircase.
    EXPECT_GT(partly_covered_pixels(frame), 40);
  }
}

// The window draws the same shapes as triangle meshes through SDL_RenderGeometry; SDL's software
// renderer stands in for the GPU here. It snaps vertices to whole pixels, hence the looser
// bound, but a mesh with a missing or doubled triangle would be far off.
TEST(CanvasShapes, MeshesForTheWindowCoverTheSameArea) {
  for (const auto& shape : SHAPES) {
    SCOPED_TRACE(shape.name);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
      SdlCanvas canvas(renderer, test::font_path());
      canvas.begin_frame({0, 0}, 1, {200, 200});
      canvas.clear(BLACK);
      shape.draw(canvas);
      canvas.end_frame();
      SDL_RenderFlush(renderer);
    }
    double sum = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x)
        sum += static_cast<uint8_t*>(surface->pixels)[y * surface->pitch + x * 4] / 255.0;
    EXPECT_NEAR(sum, shape.expected_area, shape.edge_length * 0.5);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
}

TEST(CanvasShapes, ConcavePolygonLeavesItsNotchEmpty) {
  OffscreenFrame frame(test::font_path(), 200, 200);
  auto& c = frame.begin_frame();
  c.clear(BLACK);
  const Vec2 l_shape[] = {{20, 20}, {180, 20}, {180, 60}, {60, 60}, {60, 180}, {20, 180}};
  c.fill_polygon(l_shape, WHITE);
  frame.end_frame();
  EXPECT_EQ(frame.pixel(120, 120).r, 0);
  EXPECT_EQ(frame.pixel(40, 120).r, 255);
  EXPECT_EQ(frame.pixel(120, 40).r, 255);
}

TEST(CanvasShapes, TranslucentColoursBlendOverWhatIsThere) {
  OffscreenFrame frame(test::font_path(), 100, 100);
  auto& c = frame.begin_frame();
  c.clear(Color::hex(0x000000));
  c.fill_rect({0, 0, 100, 100}, Color::hex(0xFFFFFF, 128));
  frame.end_frame();
  EXPECT_NEAR(frame.pixel(50, 50).r, 128, 2);
  EXPECT_GE(frame.pixel(50, 50).a, 250);
}

TEST(CanvasTransforms, ComposeOffsetAndScale) {
  OffscreenFrame frame(test::font_path(), 200, 200);
  auto& c = frame.begin_frame();
  c.clear(BLACK);
  c.push_transform({50, 40}, 2);
  c.push_transform({10, 10}, 0.5);
  // Drawn at 50 + (10 + 0..20 * 0.5) * 2 = 70..90 across, 60..80 down.
  c.fill_rect({0, 0, 20, 20}, WHITE);
  c.pop_transform();
  c.pop_transform();
  c.fill_rect({150, 150, 10, 10}, WHITE);
  frame.end_frame();
  EXPECT_NEAR(covered_area(frame), 20 * 20 + 10 * 10, 3);
  EXPECT_EQ(frame.pixel(80, 70).r, 255);
  EXPECT_EQ(frame.pixel(66, 70).r, 0);
  EXPECT_EQ(frame.pixel(94, 70).r, 0);
  EXPECT_EQ(frame.pixel(155, 155).r, 255);
}

TEST(CanvasClips, NestAndRestore) {
  OffscreenFrame frame(test::font_path(), 200, 200);
  auto& c = frame.begin_frame();
  c.clear(BLACK);
  c.push_clip({0, 0, 100, 200});
  c.push_transform({50, 0}, 1);
  c.push_clip({0, 0, 100, 100});  // the frame's 50..150 by 0..100, cut to 50..100 by the outer clip
  c.fill_rect({-50, 0, 200, 200}, WHITE);
  c.pop_clip();
  c.pop_transform();
  c.pop_clip();
  c.fill_rect({0, 150, 200, 10}, WHITE);  // unclipped again
  frame.end_frame();
  EXPECT_NEAR(covered_area(frame), 50 * 100 + 200 * 10, 25);
  EXPECT_EQ(frame.pixel(75, 50).r, 255);
  EXPECT_EQ(frame.pixel(110, 50).r, 0);
  EXPECT_EQ(frame.pixel(40, 50).r, 0);
  EXPECT_EQ(frame.pixel(75, 120).r, 0);
  EXPECT_EQ(frame.pixel(190, 155).r, 255);
}

TEST(CanvasFrames, NothingIsDrawnOutsideTheFrameArea) {
  // A 720 x 1280 frame letter-boxed into a wider target at a third of its size.
  OffscreenFrame frame(test::font_path(), 400, 427, 1.0);
  auto& c = frame.begin_frame();
  c.clear(BLACK);
  c.begin_frame({80, 0}, 1.0 / 3.0);
  c.clear(WHITE);
  c.fill_circle({0, 0}, 600, Color::hex(0xFF0000));
  frame.end_frame();
  EXPECT_EQ(frame.pixel(79, 200).r, 0);
  EXPECT_EQ(frame.pixel(321, 200).r, 0);
  EXPECT_EQ(frame.pixel(81, 5), Color::hex(0xFF0000));
  EXPECT_EQ(frame.pixel(310, 400), WHITE);
}

}  // namespace
}  // namespace tavrin::render

namespace tavrin::render {
namespace {

// A frame drawn for a part of it changes that part's pixels (to whole pixels around it, at any
// scale) and leaves every other pixel as the last frame left it, on the window's GPU renderer's
// way (SDL's software renderer standing in) and on our own rasterizer's.
TEST(CanvasShapes, AFrameDrawnForAPartChangesOnlyThatPart) {
  for (bool ours : {true, false}) {
    SCOPED_TRACE(ours ? "our rasterizer" : "the renderer");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 90, 160, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(s);
    ASSERT_NE(renderer, nullptr);
    {
      SdlCanvas c(renderer, test::font_path(), ours ? s : nullptr);
      const double scale = 90.0 / 720;
      c.begin_frame({0, 0}, scale, {720, 1280});
      c.clear(BLACK);
      c.end_frame();
      // The whole frame painted white, for the part of it at (100, 1000) 160 x 72 alone.
      c.begin_frame({0, 0}, scale, {720, 1280}, Rect{100, 1000, 160, 72});
      c.fill_rect({0, 0, 720, 1280}, WHITE);
      c.end_frame();
      SDL_RenderFlush(renderer);
    }
    auto white = [s](int x, int y) {
      return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4] > 128;
    };
    // The part: 12.5 .. 32.5 across, 125 .. 134 down, widened to whole pixels and one more.
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        const bool inside = x >= 12 && x < 33 && y >= 125 && y < 134;
        const bool near = x >= 11 && x < 34 && y >= 124 && y < 135;
        if (inside) {
          EXPECT_TRUE(white(x, y)) << x << ", " << y;
        } else if (!near) {
          EXPECT_FALSE(white(x, y)) << x << ", " << y;
        }
      }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(s);
  }
}

}  // namespace
}  // namespace tavrin::render
