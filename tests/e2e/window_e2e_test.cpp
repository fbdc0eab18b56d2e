#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/audio/format/wav.h"
#include "platform/render/image.h"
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

// The share of one core the app takes over 5 s of a replay in the window (after 3 s of start),
// and the replay's status.
std::pair<double, int> cpu_share_during(const TempDir& d, const std::string& replay,
                                        const std::string& env = {}) {
  write_file(d.path() / "busy.replay", replay);
  write_file(d.path() / "busy.sh", env +
                                       " \"$1\" --user-data-dir data --replay busy.replay &\n"
                                       "pid=$!\n"
                                       "sleep 3\n"
                                       "c0=$(awk '{ print $14 + $15 }' /proc/$pid/stat)\n"
                                       "t0=$(date +%s.%N)\n"
                                       "sleep 5\n"
                                       "c1=$(awk '{ print $14 + $15 }' /proc/$pid/stat)\n"
                                       "t1=$(date +%s.%N)\n"
                                       "wait $pid\n"
                                       "status=$?\n"
                                       "echo \"$c0 $c1 $t0 $t1 $(getconf CLK_TCK) $status\"\n");
  Ran r = in_window(d, "", "dummy", "sh busy.sh");
  std::istringstream in(r.out);
  double c0 = 0, c1 = 0, t0 = 0, t1 = 0, tick = 0;
  int status = -1;
  if (!(in >> c0 >> c1 >> t0 >> t1 >> tick >> status)) return {-1, r.status};
  return {(c1 - c0) / tick / (t1 - t0), status};
}

// A take, the looper and the chord pad's glow redraw only their indicator, at the rate the eye
// needs: the window costs a small share of a core through each.
TEST(RealWindow, ATakeTheLooperAndAStrummedPadCostLittleCpu) {
  if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the real window is not tried";
  struct Case {
    const char* name;
    std::string prepare;  // headless, after the first start's notes
    std::string replay;   // in the window, 9 s
  };
  std::string strums;
  for (double t = 1.0; t < 9; t += 2.0) {
    char line[96];
    std::snprintf(line, sizeof line, "%.2f press 0 chords/chord_block_0/blocks/6\n", t);
    strums += line;
    for (int i = 1; i <= 5; ++i) {
      std::snprintf(line, sizeof line, "%.2f move 0 %d 1086\n", t + 0.02 * i, 230 + 90 * i);
      strums += line;
    }
    std::snprintf(line, sizeof line, "%.2f release 0\n", t + 0.15);
    strums += line;
  }
  const Case cases[] = {
      {"a take", "", "0.5 tap btn_record\n9 quit\n"},
      {"the looper",
       "0.6 tap btn_record\n2.6 press 0 neck/3/2/TouchButton\n3.0 release 0\n"
       "3.4 tap btn_record\n3.9 tap rec_save_loop\n",
       "0.5 tap looper\n9 quit\n"},
      {"the chord pad strummed every 2 s", "0.6 back\n0.9 tap akustik_mode\n", strums + "9 quit\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    write_file(d.path() / "notes.replay",
               "0.1 tap msg_dialog/dialog/btn_ok\n"
               "0.3 tap latency_note/card/btn_dont_show\n" +
                   c.prepare);
    ASSERT_EQ(run_tavrin("--headless --replay notes.replay --user-data-dir data", d.path()).status,
              0);
    const auto [share, status] = cpu_share_during(d, c.replay);
    ASSERT_EQ(status, 0);
    EXPECT_GE(share, 0.0);
    EXPECT_LT(share, 0.10) << "of one core";
  }
}

// Both ways of the window draw the same screen, partial frames included: the GPU's renderer
// keeping the frame in a texture, and our rasterizer in memory (the way under Xvfb).
TEST(RealWindow, TheGpuAndTheMemoryWayDrawTheSameTake) {
  if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the real window is not tried";
  TempDir keep;
  std::vector<std::filesystem::path> shots;
  for (const char* way : {"gpu", "memory"}) {
    SCOPED_TRACE(way);
    TempDir d;
    answer_first_start_notes(d);
    write_file(d.path() / "run.replay",
               "0.3 tap latency_note/card/btn_ok\n"
               "0.5 tap btn_record\n"
               "3.0 tap btn_record\n"
               "3.6 tap rec_discard\n"
               "4.3 shot after.png\n"
               "4.5 quit\n");
    Ran r = run_tavrin("--replay run.replay --user-data-dir data", d.path(),
                       std::string("TAVRIN_WINDOW_FRAME=") + way + " " + window_env("dummy"),
                       "timeout 60 xvfb-run -a -s '-screen 0 1024x900x24' ");
    ASSERT_EQ(r.status, 0) << r.err;
    shots.push_back(keep.path() / (std::string(way) + ".png"));
    std::filesystem::copy_file(d.path() / "after.png", shots.back());
  }
  ASSERT_EQ(shots.size(), 2u);
  std::string error;
  const auto a = render::load_image(shots[0], &error), b = render::load_image(shots[1], &error);
  ASSERT_TRUE(a && b) << error;
  ASSERT_EQ(a->width, b->width);
  ASSERT_EQ(a->height, b->height);
  double sum = 0;
  for (size_t i = 0; i < a->rgba.size(); ++i) sum += std::abs(int(a->rgba[i]) - int(b->rgba[i]));
  EXPECT_LT(sum / double(a->rgba.size()), 4.0) << "levels on average, of 255";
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
