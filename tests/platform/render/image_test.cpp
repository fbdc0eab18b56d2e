#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/render/image.h"
#include "platform/render/offscreen.h"
#include "tests/platform/render/font_path.h"
#include "tests/support/temp_dir.h"

namespace tavrin::render {
namespace {

std::vector<char> bytes_of(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A 2 x 2 picture: red, green / blue, half-transparent white.
std::filesystem::path write_checker(const std::filesystem::path& dir) {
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
  EXPECT_EQ(a->rgba[4 * 3 + 3], 128);
  EXPECT_EQ(load_image(dir.path() / "." / "checker.png"), a);

  std::string error;
  EXPECT_EQ(load_image(dir.path() / "missing.png", &error), nullptr);
  EXPECT_NE(error.find("missing.png"), std::string::npos);
  std::ofstream(dir.path() / "text.png") << "not a picture";
  EXPECT_EQ(load_image(dir.path() / "text.png", &error), nullptr);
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
  EXPECT_EQ(frame.pixel(10, 10), Color::hex(0xFF0000));
  EXPECT_EQ(frame.pixel(90, 10), Color::hex(0x00FF00));
  EXPECT_EQ(frame.pixel(10, 90), Color::hex(0x0000FF));
  EXPECT_NEAR(frame.pixel(90, 90).r, 128, 2);    // half-transparent white over black
  EXPECT_NEAR(frame.pixel(110, 110).r, 128, 2);  // red tinted to half
  EXPECT_EQ(frame.pixel(110, 110).g, 0);
  clear_image_cache();
}

TEST(Screenshots, TheSameDrawingGivesTheSameBytes) {
  test::TempDir dir;
  auto draw = [&](const std::filesystem::path& out) {
    OffscreenFrame frame(test::font_path());
    auto& c = frame.begin_frame();
    c.clear(Color::hex(0x121417));
    c.shadow({100, 200, 520, 300}, 16, 24, Color::hex(0x000000, 160));
    c.fill_rounded_rect({100, 200, 520, 300}, 16, Color::hex(0x1E2228));
    c.text("Tavrin", {360, 240}, 40, Color::hex(0xECEFF4), Align::Center);
    c.fill_circle({360, 400}, 50, Color::hex(0xF2A33A));
    frame.end_frame();
    std::string error;
    ASSERT_TRUE(frame.save_png(out, &error)) << error;
  };
  draw(dir.path() / "a.png");
  draw(dir.path() / "b.png");
  auto a = bytes_of(dir.path() / "a.png");
  EXPECT_GT(a.size(), 1000u);
  EXPECT_EQ(a, bytes_of(dir.path() / "b.png"));
  ImagePtr back = load_image(dir.path() / "a.png");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->width, 720);
  EXPECT_EQ(back->height, 1280);
  clear_image_cache();
}

}  // namespace
}  // namespace tavrin::render
