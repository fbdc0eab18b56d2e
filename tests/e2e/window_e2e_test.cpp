#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>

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

// A 16-bit stereo WAV of `frames` silent frames.
std::string silent_wav(uint32_t frames) {
  std::string w;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w += char((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&](uint16_t v) {
    w += char(v & 0xFF);
    w += char(v >> 8);
  };
  const uint32_t data = frames * 4;
  w += "RIFF";
  u32(36 + data);
  w += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(2);
  u32(44100);
  u32(44100 * 4);
  u16(4);
  u16(16);
  w += "data";
  u32(data);
  w.append(data, '\0');
  return w;
}

TEST(RealWindow, SharingATakeSaysWhetherTheFileManagerOpenedAsTheOpenerAnswered) {
  if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the real window is not tried";
  struct Case {
    const char* name;
    int opener_status;
    const char* notice;
  };
  const Case cases[] = {
      {"no file manager", 3, " notice The take's path is copied to the clipboard.\n"},
      {"file manager", 0,
       " notice Shown in the file manager; its path is copied to the clipboard.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    // The first start's notes answered for good, so that the window opens on the bare screen.
    write_file(d.path() / "notes.replay",
               "0.1 tap msg_dialog/dialog/btn_ok\n"
               "0.3 tap latency_note/card/btn_dont_show\n");
    ASSERT_EQ(run_tavrin("--headless --replay notes.replay --user-data-dir data", d.path()).status,
              0);
    write_file(d.path() / "data" / "riff.wav", silent_wav(44100));
    // The system's opener stands in here: it notes what it was given and answers as told.
    std::filesystem::create_directories(d.path() / "bin");
    const auto opener = d.path() / "bin" / "xdg-open";
    write_file(opener, "#!/bin/sh\necho \"$1\" >>\"" + (d.path() / "opened").string() +
                           "\"\nexit " + std::to_string(c.opener_status) + "\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    write_file(d.path() / "run.replay",
               "1.5 tap neck_setup/buttons/gui/btn_neck_setup\n"
               "2.0 tap btn_playlist\n"
               "2.8 tap scroll/list/1\n"
               "3.4 tap btn_share\n"
               "5.5 quit\n");
    Ran r = run_tavrin("--replay run.replay --user-data-dir data --trace", d.path(),
                       window_env("dummy") + " PATH=" + (d.path() / "bin").string() + ":$PATH",
                       "timeout 60 xvfb-run -a -s '-screen 0 1024x900x24'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.notice), std::string::npos) << r.out;
    EXPECT_EQ(read_file(d.path() / "opened").find("file://" + (d.path() / "data").string()), 0u);
  }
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
