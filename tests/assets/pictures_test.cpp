// The fretboard pictures: the frame's size, real texture, and three different boards.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/assets/asset_files.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace tavrin::test {
namespace {

// Brightness is stored row by row on a 0 to 255 scale, so pixel (x, y) is at y * width + x. An
// empty luma marks a picture that did not load.
struct Image {
  int width = 0, height = 0;
  std::vector<double> luma;
  double mean_r = 0, mean_g = 0, mean_b = 0;
};

Image load_board(int number) {
  Image img;
  const std::string path =
      (asset_dir() / ("tex/neck_bg_" + std::to_string(number) + ".png")).string();
  int channels = 0;
  // The final 3 asks for three channels whatever the file holds, which is why pixel i starts at
  // byte 3 * i below. The deleter hands the buffer back to stb on every way out.
  std::unique_ptr<unsigned char, void (*)(void*)> data(
      stbi_load(path.c_str(), &img.width, &img.height, &channels, 3), stbi_image_free);
  if (!data) return {};
  const size_t pixels = size_t(img.width) * img.height;
  img.luma.resize(pixels);
  for (size_t i = 0; i < pixels; ++i) {
    const unsigned char* p = data.get() + 3 * i;
    // The weights add up to 1, so a white pixel stays at 255.
    img.luma[i] = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
    img.mean_r += p[0];
    img.mean_g += p[1];
    img.mean_b += p[2];
  }
  img.mean_r /= pixels, img.mean_g /= pixels, img.mean_b /= pixels;
  return img;
}

double mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return v.empty() ? 0 : s / v.size();
}

double std_dev(const std::vector<double>& v) {
  const double m = mean(v);
  double s = 0;
  for (double x : v) s += (x - m) * (x - m);
  return v.empty() ? 0 : std::sqrt(s / v.size());
}

TEST(FretboardPictures, EachBoardFillsThePortraitFrameWithVisibleGrain) {
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const Image img = load_board(n);
    EXPECT_EQ(img.width, 720);
    EXPECT_EQ(img.height, 1280);
    EXPECT_GT(std_dev(img.luma), 6.0);
    // Grain runs along the neck: neighbours across it differ more than neighbours along it.
    double across = 0, along = 0;
    // Both loops start at 1 because each pixel is compared with the one to its left and the one
    // above. The strides only thin out the pixels measured.
    for (int y = 1; y < img.height; y += 7)
      for (int x = 1; x < img.width; x += 3) {
        const double here = img.luma[size_t(y) * img.width + x];
        across += std::abs(here - img.luma[size_t(y) * img.width + x - 1]);
        along += std::abs(here - img.luma[size_t(y - 1) * img.width + x]);
      }
    // Both sums cover the same pixels, so they compare directly without being averaged.
    EXPECT_GT(across, 1.3 * along);
  }
}

TEST(FretboardPictures, DarkLightAndWornBoardsDiffer) {
  const Image dark = load_board(0), light = load_board(1), worn = load_board(2);
  // An unloaded board has a mean of 0, so a missing dark board would otherwise pass the brightness
  // comparison.
  ASSERT_FALSE(dark.luma.empty());
  ASSERT_FALSE(light.luma.empty());
  ASSERT_FALSE(worn.luma.empty());
  EXPECT_GT(mean(light.luma), mean(dark.luma) + 60.0);
  // Adds up the channel differences: means that differ by 10, 5 and 6 give 21, just over the limit
  // of 20.
  auto colour_distance = [](const Image& a, const Image& b) {
    return std::abs(a.mean_r - b.mean_r) + std::abs(a.mean_g - b.mean_g) +
           std::abs(a.mean_b - b.mean_b);
  };
  EXPECT_GT(colour_distance(dark, worn), 20.0);
  EXPECT_GT(colour_distance(light, worn), 20.0);
}

}  // namespace
}  // namespace tavrin::test
