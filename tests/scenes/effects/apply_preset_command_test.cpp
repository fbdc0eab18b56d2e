#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/format/wav.h"
#include "tests/support/signal.h"
#include "tests/support/temp_dir.h"

namespace tavrin::app {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

struct CommandRun {
  int status;
  std::string err;
};

// Runs the built program with the given arguments; stderr is kept.
CommandRun run_tavrin(const std::vector<std::string>& args, const fs::path& dir) {
  std::string command = std::string("'") + TAVRIN_EXE + "' --apply-preset";
  for (const std::string& a : args) command += " '" + a + "'";
  const fs::path err = dir / "stderr.txt";
  command += " 2>'" + err.string() + "'";
  const int raw = std::system(command.c_str());
  std::ifstream in(err);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text};
}

void write_text(const fs::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

// Two tones, 100 Hz and 1 kHz, as a 16-bit stereo take of one second.
fs::path write_take(const fs::path& dir) {
  const auto low = test::sine(100, 0.1f, 44100), high = test::sine(1000, 0.1f, 44100);
  audio::WavData wav;
  for (size_t i = 0; i < low.size(); ++i) {
    const int16_t s = audio::float_to_pcm16(low[i] + high[i]);
    wav.samples.push_back(s);
    wav.samples.push_back(s);
  }
  const fs::path path = dir / "take.wav";
  EXPECT_TRUE(audio::write_wav(path, wav, nullptr));
  return path;
}

std::vector<float> left_of(const fs::path& path) {
  std::string error;
  auto wav = audio::read_wav(path, &error);
  EXPECT_TRUE(wav) << error;
  std::vector<float> left;
  if (!wav) return left;
  for (size_t i = 0; i < wav->samples.size(); i += static_cast<size_t>(wav->channels)) {
    left.push_back(audio::pcm16_to_float(wav->samples[i]));
  }
  return left;
}

TEST(ApplyPresetCommand, AnEqPresetFileRaisesItsBandAsSet) {
  TempDir dir;
  const fs::path take = write_take(dir.path());
  write_text(dir.path() / "eq.json", R"({"EQ": {"eq_1000hz": 6}})");
  const CommandRun run = run_tavrin({"--preset-file", (dir.path() / "eq.json").string(), "--in",
                                     take.string(), "--out", (dir.path() / "out.wav").string()},
                                    dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  const auto in = left_of(take), out = left_of(dir.path() / "out.wav");
  const auto middle = [](const std::vector<float>& x) { return std::span(x).subspan(8192, 22050); };
  EXPECT_NEAR(test::goertzel_db(middle(out), 1000) - test::goertzel_db(middle(in), 1000), 6.0, 0.3);
  EXPECT_NEAR(test::goertzel_db(middle(out), 100) - test::goertzel_db(middle(in), 100), 0.0, 0.3);
}

TEST(ApplyPresetCommand, AStoredPresetKeepsItsTailAndWritesNothingInTheUserData) {
  TempDir dir;
  const fs::path take = write_take(dir.path());
  const fs::path user = dir.path() / "user";
  fs::create_directory(user);
  const CommandRun run =
      run_tavrin({"--preset", "Metal", "--in", take.string(), "--out",
                  (dir.path() / "metal.wav").string(), "--user-data-dir", user.string()},
                 dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("Distortion"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(user));
  // The taps at 750 and 955 ms ring on after the take's one second, then the file ends.
  const auto out = left_of(dir.path() / "metal.wav");
  ASSERT_GT(out.size(), 44100u + 40000u);
  EXPECT_LT(out.size(), 44100u * 3);
  EXPECT_GT(test::rms(std::span(out).subspan(44100 + 33075, 4096)), 0.01);
}

TEST(ApplyPresetCommand, RefusesWhatItCannotApplyWithStatusOne) {
  TempDir dir;
  const fs::path take = write_take(dir.path());
  write_text(dir.path() / "broken.json", R"({"EQ": {"eq_1000hz": )");
  write_text(dir.path() / "huge.json", R"({"EQ": {"eq_1000hz": 1e999}})");
  write_text(dir.path() / "text.json", R"({"Delay": {"delay_dry": "loud"}})");
  const fs::path out = dir.path() / "out.wav";
  const std::vector<std::vector<std::string>> cases = {
      {"--preset", "No Such Preset", "--user-data-dir", dir.path().string()},
      {"--preset-file", (dir.path() / "broken.json").string()},
      {"--preset-file", (dir.path() / "huge.json").string()},
      {"--preset-file", (dir.path() / "text.json").string()},
      {"--preset-file", (dir.path() / "missing.json").string()},
  };
  for (auto args : cases) {
    SCOPED_TRACE(args[1]);
    args.insert(args.end(), {"--in", take.string(), "--out", out.string()});
    const CommandRun run = run_tavrin(args, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("tavrin: "), std::string::npos);
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
}  // namespace tavrin::app
