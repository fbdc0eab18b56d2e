/*
 * Installs the built app into a temporary prefix, moves that tree and checks that the copy works
 * from its new place. The suite's setup does the install once, and the tests share the moved tree
 * through dir_. They run shell commands in the temporary directory and judge them by exit status,
 * output and files left behind: a recorded note, the menu entry and icons, and the icon on a real
 * window.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/format/wav.h"
#include "platform/render/image.h"
#include "tests/e2e/run_tavrin.h"
#include "tests/support/pitch.h"
#include "tests/support/temp_dir.h"

namespace tavrin::test {
namespace {

namespace fs = std::filesystem;

bool have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// A shell command's status, with its stdout and stderr together in out.
Ran sh(const std::string& command, const fs::path& dir) {
  // The parentheses around the command make the redirection cover all of it, even when it is
  // several commands joined together.
  const fs::path log = dir / ".log";
  int raw = std::system(
      ("cd " + quoted(dir.string()) + " && (" + command + ") >" + quoted(log.string()) + " 2>&1")
          .c_str());
  Ran r;
  // std::system gives a wait status, not an exit code. A shell ended by a signal becomes -1, which
  // cannot pass for success.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = read_file(log);
  fs::remove(log);
  return r;
}

// Installed once into a temporary prefix, then moved, so that nothing can point back to where
// it was installed nor to the build's own assets.
class InstalledApp : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    const fs::path first = dir_->path() / "first";
    Ran r = sh(quoted(TAVRIN_CMAKE) + " --install " + quoted(TAVRIN_BUILD_DIR) + " --prefix " +
                   quoted(first.string()),
               dir_->path());
    ASSERT_EQ(r.status, 0) << r.out;
    fs::create_directories(dir_->path() / "moved");
    // The parent directory must exist before the rename, and both paths lie in one temporary
    // directory, so the tree moves as a whole and nothing stays at the old path.
    fs::rename(first, prefix());
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static fs::path prefix() { return dir_->path() / "moved" / "opt-tavrin"; }
  static fs::path work() { return dir_->path(); }
  // The installed program, with no hint where its assets are.
  static std::string installed(const std::string& args, const std::string& env = {}) {
    // An asset directory set in the caller's environment would hide a failed lookup, so it is
    // unset. The dummy driver lets the app run without a sound device.
    return "env -u TAVRIN_ASSET_DIR SDL_AUDIODRIVER=dummy " + env + " " +
           quoted((prefix() / "bin" / "tavrin").string()) + " " + args;
  }

  static inline TempDir* dir_ = nullptr;
};

TEST_F(InstalledApp, PlaysACellWithItsOwnSamplesAfterBeingMoved) {
  ASSERT_FALSE(HasFatalFailure());
  // String 2 (B3) in cell 4, the fifth fret: E4.
  write_file(work() / "play.replay",
             "0.1 tap msg_dialog/dialog/btn_ok\n"
             "0.3 tap latency_note/card/btn_ok\n"
             "0.5 press 0 neck/2/4/TouchButton\n"
             "1.5 release 0\n"
             "1.7 quit\n");
  Ran r = sh(installed("--headless --replay play.replay --record-output take.wav --trace "
                       "--user-data-dir data"),
             work());
  ASSERT_EQ(r.status, 0) << r.out;
  // The sample's path in the trace must lie under the moved prefix, which shows where it was
  // loaded from.
  const std::string samples = (prefix() / "share" / "tavrin" / "sound").string();
  EXPECT_NE(r.out.find(" sample start " + samples + "/"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("unreadable"), std::string::npos) << r.out;

  std::string error;
  auto wav = audio::read_wav(work() / "take.wav", &error);
  ASSERT_TRUE(wav) << error;
  std::vector<float> left;
  // Samples are interleaved, so stepping by the channel count keeps the first channel, scaled from
  // 16 bits to -1..1.
  for (size_t i = 0; i < wav->samples.size(); i += size_t(wav->channels))
    left.push_back(float(wav->samples[i]) / 32768.0f);
  // The second after the press.
  const size_t from = size_t(0.55 * wav->sample_rate);
  // At 48000 Hz, from is 26400 and the span below takes 43200 samples, up to 1.45 s, before the
  // release at 1.5. This check keeps the span inside the recording.
  ASSERT_GT(left.size(), from + size_t(wav->sample_rate));
  std::span<const float> note(left.data() + from, size_t(0.9 * wav->sample_rate));
  double sum = 0;
  for (float x : note) sum += double(x) * x;
  EXPECT_GT(std::sqrt(sum / note.size()), 0.005) << "the press is heard";
  // E4 lies five semitones below A4 at 440 Hz, about 329.6 Hz.
  const double e4 = 440.0 * std::pow(2.0, -5 / 12.0);
  EXPECT_NEAR(cents_between(median_pitch(note), e4), 0, 15);
}

TEST_F(InstalledApp, HasItsMenuEntryAndIconsInTheUsualPlaces) {
  ASSERT_FALSE(HasFatalFailure());
  const fs::path entry = prefix() / "share" / "applications" / "tavrin.desktop";
  const std::string text = read_file(entry);
  // The leading line break ties a key to the start of its line, so GenericName=Tavrin would not
  // pass for Name=Tavrin.
  for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Tavrin\n",
                           "\nExec=tavrin\n", "\nIcon=tavrin\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  if (have("desktop-file-validate")) {
    Ran v = sh("desktop-file-validate " + quoted(entry.string()), work());
    EXPECT_EQ(v.status, 0) << v.out;
    // The validator can print warnings and still exit with 0, so its output must be empty too.
    EXPECT_EQ(v.out, "");
  }

  for (int size : {48, 128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const fs::path file = prefix() / "share" / "icons" / "hicolor" / name / "apps" / "tavrin.png";
    std::string error;
    render::ImagePtr icon = render::load_image(file, &error);
    ASSERT_TRUE(icon) << file << ": " << error;
    EXPECT_EQ(icon->width, size);
    EXPECT_EQ(icon->height, size);
    // A picture, not a flat square: its corners are clear, its middle opaque and varied.
    EXPECT_EQ(icon->rgba[3], 0) << name;
    // Four bytes a pixel, row by row: for size 48 this is (24 * 48 + 24) * 4 = 4704, with alpha
    // three bytes on.
    const size_t middle = (size_t(size / 2) * size + size / 2) * 4;
    EXPECT_EQ(icon->rgba[middle + 3], 255) << name;
    double mean = 0, square = 0;
    const size_t pixels = size_t(size) * size;
    for (size_t i = 0; i < pixels; ++i) {
      const double v = icon->rgba[i * 4 + 1];
      mean += v;
      square += v * v;
    }
    mean /= double(pixels);
    // The standard deviation of the green channel, from the mean of the squares less the square of
    // the mean; one flat colour gives 0.
    EXPECT_GT(std::sqrt(square / double(pixels) - mean * mean), 20) << name;
  }
}

// The window's icon as the window system sees it: _NET_WM_ICON holds its width and height.
TEST_F(InstalledApp, TheWindowCarriesTheIcon) {
  ASSERT_FALSE(HasFatalFailure());
  if (!have("xvfb-run") || !have("xprop"))
    GTEST_SKIP() << "xvfb-run or xprop is not installed: the window's icon is not looked at";
  write_file(work() / "still.replay", "3.0 quit\n");
  // The script starts the app in the background and asks for the icon up to 50 times, as the
  // window takes a while to appear. Waiting on the app last makes its exit status the script's
  // own.
  write_file(work() / "look.sh",
             "\"$@\" &\n"
             "pid=$!\n"
             "for _ in $(seq 50); do\n"
             "  xprop -name Tavrin _NET_WM_ICON 2>/dev/null | head -n 2 | grep Icon && break\n"
             "  sleep 0.1\n"
             "done\n"
             "wait $pid\n");
#ifdef __SANITIZE_ADDRESS__
  // The X11 and D-Bus libraries SDL loads keep allocations to the end.
  const std::string env = "SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0";
#else
  const std::string env = "SDL_VIDEODRIVER=x11";
#endif
  // Without --headless the app opens a window on the virtual display. A hang is cut off after 60
  // seconds and gives a nonzero status.
  Ran r = sh("timeout 60 xvfb-run -a -s '-screen 0 1024x900x24' sh look.sh " +
                 installed("--replay still.replay --user-data-dir data-window", env),
             work());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Icon (128 x 128)"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tavrin::test
