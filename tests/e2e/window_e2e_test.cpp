#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/e2e/run_tavrin.h"
#include "tests/support/temp_dir.h"

namespace tavrin::test {
namespace {

bool have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// PNG's header holds width and height as big-endian 32-bit numbers at bytes 16 and 20.
std::pair<int, int> png_size(const std::string& png) {
  auto be = [&](size_t at) {
    return int(uint8_t(png[at])) << 24 | int(uint8_t(png[at + 1])) << 16 |
           int(uint8_t(png[at + 2])) << 8 | int(uint8_t(png[at + 3]));
  };
  if (png.size() < 24) return {0, 0};
  return {be(16), be(20)};
}

TEST(RealWindow, AReplayInTheWindowTakesAScreenshotAndQuits) {
  if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the real window is not tried";
  TempDir d;
  write_file(d.path() / "run.replay",
             "0.3 shot window.png\n"
             "0.5 back\n"
             "1.2 shot dialog.png\n"
             "1.4 quit\n");
#ifdef __SANITIZE_ADDRESS__
  // The X11 and D-Bus libraries SDL loads keep allocations to the end; the headless runs check
  // the app's own.
  const char* env = "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0";
#else
  const char* env = "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy";
#endif
  Ran r = run_tavrin("--replay run.replay --user-data-dir data", d.path(), env,
                     "timeout 60 xvfb-run -a -s '-screen 0 1024x900x24'");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string shot = read_file(d.path() / "window.png");
  std::string dialog = read_file(d.path() / "dialog.png");
  // The default window, 450 x 800: the whole frame, scaled to fit.
  EXPECT_EQ(png_size(shot), std::make_pair(450, 800));
  EXPECT_EQ(png_size(dialog), std::make_pair(450, 800));
  EXPECT_NE(shot, dialog);  // the dialog came up in the window
}

}  // namespace
}  // namespace tavrin::test
