#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>

#include "platform/audio/format/wav.h"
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

// The real window's environment, with the audio driver SDL is to use.
std::string window_env(const std::string& audio) {
#ifdef __SANITIZE_ADDRESS__
  // The X11 and D-Bus libraries SDL loads keep allocations to the end; the headless runs check
  // the app's own.
  return "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=" + audio + " ASAN_OPTIONS=detect_leaks=0";
#else
  return "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=" + audio;
#endif
}

// tavrin with `args` in a real window under Xvfb, with the given audio driver; a `script` in the
// folder, when given, runs it (its first argument is the program).
Ran in_window(const TempDir& d, const std::string& args, const std::string& audio,
              const std::string& script = {}) {
  return run_tavrin(args, d.path(), window_env(audio),
                    "timeout 60 xvfb-run -a -s '-screen 0 1024x900x24' " + script);
}

TEST(RealWindow, AReplayInTheWindowTakesAScreenshotAndQuits) {
  if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the real window is not tried";
  TempDir d;
  write_file(d.path() / "run.replay",
             "0.3 shot window.png\n"
             "0.5 back\n"
             "1.2 shot dialog.png\n"
             "1.4 quit\n");
  Ran r = in_window(d, "--replay run.replay --user-data-dir data", "dummy");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string shot = read_file(d.path() / "window.png");
  std::string dialog = read_file(d.path() / "dialog.png");
  // The default window, 450 x 800: the whole frame, scaled to fit.
  EXPECT_EQ(png_size(shot), std::make_pair(450, 800));
  EXPECT_EQ(png_size(dialog), std::make_pair(450, 800));
  EXPECT_NE(shot, dialog);  // the dialog came up in the window
}

// The first start's two notes answered once, headless, so a start opens the bare guitar screen.
void answer_first_start_notes(const TempDir& d) {
  write_file(d.path() / "notes.replay",
             "0.1 tap msg_dialog/dialog/btn_ok\n"
             "0.3 tap latency_note/card/btn_ok\n");
  Ran r = run_tavrin("--headless --replay notes.replay --user-data-dir data", d.path());
  ASSERT_EQ(r.status, 0) << r.err;
}

TEST(RealWindow, AStillGuitarScreenCostsAlmostNoCpu) {
  if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the real window is not tried";
  TempDir d;
  answer_first_start_notes(d);
  // The app's CPU time (every thread) over 5 s once its window is up, in clock ticks.
  write_file(d.path() / "idle.sh",
             "\"$1\" --user-data-dir data &\n"
             "pid=$!\n"
             "sleep 2\n"
             "c0=$(awk '{ print $14 + $15 }' /proc/$pid/stat)\n"
             "t0=$(date +%s.%N)\n"
             "sleep 5\n"
             "c1=$(awk '{ print $14 + $15 }' /proc/$pid/stat)\n"
             "t1=$(date +%s.%N)\n"
             "kill -TERM $pid\n"
             "wait $pid\n"
             "echo \"$c0 $c1 $t0 $t1 $(getconf CLK_TCK)\"\n");
  Ran r = in_window(d, "", "dummy", "sh idle.sh");
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream in(r.out);
  double c0 = 0, c1 = 0, t0 = 0, t1 = 0, tick = 0;
  ASSERT_TRUE(in >> c0 >> c1 >> t0 >> t1 >> tick) << r.out;
  const double share = (c1 - c0) / tick / (t1 - t0);
  EXPECT_LT(share, 0.10) << "of one core, on a screen nobody touches";
}

TEST(RealWindow, WithoutSoundTheWindowOpensAndANoticeSaysWhy) {
  if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the real window is not tried";
  TempDir d;
  write_file(d.path() / "run.replay",
             "0.5 tap msg_dialog/dialog/btn_ok\n"
             "0.7 shot window.png\n"
             "0.8 quit\n");
  Ran r = in_window(d, "--replay run.replay --user-data-dir data --trace", "no_such_driver");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" notice Sound is off ("), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" file window.png"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}

// SDL's dummy driver waits whole milliseconds per buffer, so its clock runs about a sixth fast:
// the window keeps time on its own silent clock instead, and a take lasts as long as it ran.
TEST(RealWindow, WithSdlsDummyDriverTheSilentClockKeepsATakesTime) {
  if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the real window is not tried";
  TempDir d;
  answer_first_start_notes(d);
  write_file(d.path() / "run.replay",
             "0.3 tap latency_note/card/btn_ok\n"
             "0.5 tap btn_record\n"
             "5.0 tap btn_record\n"
             "5.8 tap rec_name\n"
             "5.9 type three\n"
             "6.1 tap rec_save\n"
             "6.8 quit\n");
  Ran r = in_window(d, "--replay run.replay --user-data-dir data --trace", "dummy");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("audio device none (SDL's dummy audio driver plays nowhere), silent clock"),
            std::string::npos)
      << r.out;
  auto at = [&](const std::string& what) {
    const size_t end = r.out.find(" " + what + "\n");
    EXPECT_NE(end, std::string::npos) << what << "\n" << r.out;
    const size_t start = r.out.rfind('\n', end);
    return std::stod(r.out.substr(start == std::string::npos ? 0 : start + 1));
  };
  const double ran = at("recorder take stopped") - at("recorder take started");
  std::string error;
  auto wav = audio::read_wav(d.path() / "data" / "three.wav", &error);
  ASSERT_TRUE(wav) << error << r.out;
  EXPECT_NEAR(double(wav->frames()) / wav->sample_rate, ran, 0.03);
}

TEST(RealWindow, WithoutADisplayTheAppSaysSoAndStopsAtOnce) {
  TempDir d;
  const auto start = std::chrono::steady_clock::now();
  Ran r = run_tavrin("--user-data-dir data", d.path(),
                     "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy",
                     "timeout 20");
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("tavrin: cannot open a window: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("; use --headless for replays"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "no library chatter:\n" << r.err;
  EXPECT_LT(seconds, 2.0);
}

}  // namespace
}  // namespace tavrin::test
