/*
 * Follows pictures from file to frame: loading and caching PNG files, drawing them scaled, tinted,
 * scrolled and clipped, and saving a frame as a file. The image cache outlives a single test, so
 * the tests that load files clear it at their end. Other tests build their pictures in memory and
 * need neither files nor cache. Drawing is judged by reading pixels back, against known colours,
 * against a second way of drawing, or against another frame of the same picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/render/image.h"
#include "platform/render/offscreen.h"
#include "tests/platform/render/font_path.h"
#include "tests/support/temp_dir.h"

namespace tavrin::render {
namespace {

// A file that cannot be opened gives an empty vector, not an error.
std::vector<char> bytes_of(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A 2 x 2 picture: red, green / blue, half-transparent white.
std::filesystem::path write_checker(const std::filesystem::path& dir) {
  // Four bytes a pixel in the order red, green, blue, alpha, top row first; a row is therefore 2 *
  // 4 = 8 bytes, the last argument below.
  const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  auto path = dir / "checker.png";
  EXPECT_TRUE(write_png(path, 2, 2, px, 8));
  return path;
}

TEST(Images, LoadOncePerPathAndRefuseWhatIsNotAPicture) {
  test::TempDir dir;
  auto path = write_checker(dir.path());
  ImagePtr a = load_image(path);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width, 2);
  // Byte 15, the alpha of the fourth pixel.
  EXPECT_EQ(a->rgba[4 * 3 + 3], 128);
  // The same file spelled another way. The pointers are compared, so the cache has to recognise
  // both spellings as one path.
  EXPECT_EQ(load_image(dir.path() / "." / "checker.png"), a);

  std::string error;
  EXPECT_EQ(load_image(dir.path() / "missing.png", &error), nullptr);
  EXPECT_NE(error.find("missing.png"), std::string::npos);
  std::ofstream(dir.path() / "text.png") << "not a picture";
  EXPECT_EQ(load_image(dir.path() / "text.png", &error), nullptr);
  clear_image_cache();
}

TEST(Images, APreloadedPictureIsTheOneLoadedAndAFailedPreloadStillSaysWhy) {
  test::TempDir dir;
  auto path = write_checker(dir.path());
  preload_image(path);
  // This call has no way to report the failure, so the load further down must still give the
  // reason.
  preload_image(dir.path() / "missing.png");
  ImagePtr a = load_image(path);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->height, 2);
  // Byte 5, the green of the second pixel.
  EXPECT_EQ(a->rgba[4 * 1 + 1], 255);
  EXPECT_EQ(load_image(path), a);
  std::string error;
  EXPECT_EQ(load_image(dir.path() / "missing.png", &error), nullptr);
  EXPECT_NE(error.find("missing.png"), std::string::npos);
  preload_image(dir.path() / "text.png");  // cleared while it may still be decoding
  clear_image_cache();
  // The pointer a keeps the old picture alive, so a new one cannot land at the same address and
  // the comparison is reliable.
  EXPECT_NE(load_image(path), a);  // decoded anew
  clear_image_cache();
}

TEST(Images, DrawScaledIntoTheirRectangleWithTint) {
  test::TempDir dir;
  ImagePtr img = load_image(write_checker(dir.path()));
  ASSERT_NE(img, nullptr);
  OffscreenFrame frame(test::font_path(), 200, 200);
  auto& c = frame.begin_frame();
  c.clear(Color::hex(0x000000));
  c.image(img, {0, 0, 100, 100});
  c.image(img, {100, 100, 100, 100}, Color::hex(0x808080));
  frame.end_frame();
  // Each source pixel covers 50 x 50 here, with centres at 25 and 75. The points at 10 and 90 lie
  // beyond those centres, towards the corners, where smoothing between neighbours does not mix the
  // colours.
  EXPECT_EQ(frame.pixel(10, 10), Color::hex(0xFF0000));
  EXPECT_EQ(frame.pixel(90, 10), Color::hex(0x00FF00));
  EXPECT_EQ(frame.pixel(10, 90), Color::hex(0x0000FF));
  EXPECT_NEAR(frame.pixel(90, 90).r, 128, 2);    // half-transparent white over black
  EXPECT_NEAR(frame.pixel(110, 110).r, 128, 2);  // red tinted to half
  EXPECT_EQ(frame.pixel(110, 110).g, 0);
  clear_image_cache();
}

// An opaque picture with every pixel different, so that any sampling slip shows.
ImagePtr opaque_picture(int w, int h) {
  auto img = std::make_shared<Image>();
  img->width = w;
  img->height = h;
  // The red and green ramps run from 0 to 255 across the width and height; max keeps a side of one
  // pixel from dividing by zero.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img->rgba.insert(img->rgba.end(), {uint8_t(x * 255 / std::max(1, w - 1)),
                                         uint8_t(y * 255 / std::max(1, h - 1)),
                                         uint8_t((x * 7 + y * 13) % 256), 255});
  return img;
}

// Copies row by row because the pitch may be larger than the width times four; padding bytes must
// not enter the comparison.
std::vector<uint8_t> pixels_of(SDL_Surface* s) {
  std::vector<uint8_t> out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    out.insert(out.end(), row, row + s->w * 4);
  }
  return out;
}

// Drawn by SDL's software renderer on its own (the way textures reach a window) or by our
// offscreen blit, on a 200 x 200 surface.
std::vector<uint8_t> draw_picture(const ImagePtr& img, const Rect& dst, bool offscreen) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(s);
  std::vector<uint8_t> out;
  if (renderer) {
    {
      // Passing the surface selects the offscreen blit, and null leaves the drawing to SDL. The
      // inner scope ends the canvas before its renderer is destroyed.
      SdlCanvas c(renderer, test::font_path(), offscreen ? s : nullptr);
      c.begin_frame({0, 0}, 1, {200, 200});
      c.clear(Color::hex(0x121417));
      c.image(img, dst);
      c.end_frame();
      // SDL queues drawing commands, so the surface is complete only after a flush.
      SDL_RenderFlush(renderer);
    }
    out = pixels_of(s);
    SDL_DestroyRenderer(renderer);
  }
  SDL_FreeSurface(s);
  return out;
}

int largest_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // No two bytes can differ by 256, so a mismatch in size fails whatever bound the caller sets.
  if (a.size() != b.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  return worst;
}

TEST(Images, OpaquePicturesLookTheSameOffscreenAsThroughTheRenderer) {
  ImagePtr neck = opaque_picture(36, 64);
  struct Case {
    const char* name;
    Rect dst;
  };
  for (const Case& c :
       {Case{"stretched, inside", {10.3, 20.7, 150, 170}},
        Case{"taller than the surface, scrolled", {0, -37.6, 200, 520}},
        Case{"reaching past every side", {-30.2, -12.5, 260, 230}}, Case{"shrunk", {5, 5, 20, 30}},
        Case{"at its own size", {40, 50, 36, 64}}}) {
    SCOPED_TRACE(c.name);
    // The two ways may round differently, hence one step of tolerance in each channel.
    EXPECT_LE(largest_difference(draw_picture(neck, c.dst, true), draw_picture(neck, c.dst, false)),
              1);
  }
}

TEST(Images, AScaledPictureKeepsItsPixelsWhenItScrollsOrIsCut) {
  ImagePtr neck = opaque_picture(30, 50);
  OffscreenFrame frame(test::font_path(), 120, 200);
  // The 30 x 50 picture is drawn at 120 x 400, four times as wide and eight times as tall, so the
  // 200 rows of the frame show only half of it.
  auto draw = [&](double y, const Rect* clip) {
    auto& c = frame.begin_frame();
    c.clear(Color::hex(0x000000));
    if (clip) c.push_clip(*clip);
    c.image(neck, {0, y, 120, 400});
    if (clip) c.pop_clip();
    frame.end_frame();
    std::vector<Color> px;
    for (int py = 0; py < 200; ++py)
      for (int px_x = 0; px_x < 120; ++px_x) px.push_back(frame.pixel(px_x, py));
    return px;
  };
  const auto top = draw(0, nullptr);
  const auto scrolled = draw(-150, nullptr);  // rows 150.. of the picture
  // Drawn again after the scrolled frame, so that anything kept from that drawing would show up as
  // a difference.
  const auto back = draw(0, nullptr);
  EXPECT_EQ(back, top);
  // Scrolling by 150 puts picture row y + 150 at frame row y. The first frame ends at picture row
  // 199, so only 200 - 150 = 50 rows can be compared.
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 120; ++x)
      ASSERT_EQ(scrolled[size_t(y * 120 + x)], top[size_t((y + 150) * 120 + x)]) << x << "," << y;
  const Rect window{20, 30, 50, 60};
  const auto cut = draw(0, &window);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 120; ++x) {
      // Pixel centres decide what is inside: column 20 has its centre at 20.5 and is in, column 70
      // at 70.5 is past the edge at 20 + 50 = 70.
      const bool inside = window.contains({x + 0.5, y + 0.5});
      ASSERT_EQ(cut[size_t(y * 120 + x)], inside ? top[size_t(y * 120 + x)] : Color::hex(0x000000))
          << x << "," << y;
    }
}

TEST(Screenshots, TheSameDrawingGivesTheSameBytes) {
  test::TempDir dir;
  auto draw = [&](const std::filesystem::path& out) {
    // A new frame for each file, so the second drawing cannot lean on pixels left by the first.
    OffscreenFrame frame(test::font_path());
    auto& c = frame.begin_frame();
    c.clear(Color::hex(0x121417));
    c.shadow({100, 200, 520, 300}, 16, 24, Color::hex(0x000000, 160));
    c.fill_rounded_rect({100, 200, 520, 300}, 16, Color::hex(0x1E2228));
    c.text("Tavrin", {360, 240}, 40, Color::hex(0xECEFF4), Align::Center);
    c.fill_circle({360, 400}, 50, Color::hex(0xF2A33A));
    frame.end_frame();
    std::string error;
    // A failed assertion leaves only this lambda, which must return void for it to compile; the
    // test itself goes on.
    ASSERT_TRUE(frame.save_png(out, &error)) << error;
  };
  draw(dir.path() / "a.png");
  draw(dir.path() / "b.png");
  auto a = bytes_of(dir.path() / "a.png");
  // Two unreadable files would both come back empty and compare equal, so the size is checked
  // first.
  EXPECT_GT(a.size(), 1000u);
  EXPECT_EQ(a, bytes_of(dir.path() / "b.png"));
  ImagePtr back = load_image(dir.path() / "a.png");
  ASSERT_NE(back, nullptr);
  // The size a frame has when it is given only a font.
  EXPECT_EQ(back->width, 720);
  EXPECT_EQ(back->height, 1280);
  clear_image_cache();
}

}  // namespace
}  // namespace tavrin::render
