// The demo a person listens to: one WAV with every sound the app plays, one after another, at
// the times the listing gives, each as the player colours it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/assets/asset_files.h"
#include "tests/support/temp_dir.h"

namespace tavrin::test {
namespace {

namespace fs = std::filesystem;

struct Listed {
  double start_s = 0;
  std::string path;
};

// Runs the demo writer; its listing lines read "<seconds> s  <sound path>".
std::vector<Listed> write_demo(const fs::path& file, int* status) {
  const std::string command = "\"" SAMPLE_SYNTH_PROGRAM "\" --demo \"" + file.string() + "\"";
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  *status = pclose(pipe);
  std::vector<Listed> listed;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    Listed l;
    std::string unit;
    if (in >> l.start_s >> unit >> l.path && unit == "s") listed.push_back(l);
  }
  return listed;
}

// The file is rounded to 16 bits before its colour and the demo after it, and a resonant colour
// in single precision rounds on its own: the two differ by a few 16-bit steps, where a shifted
// frame or another sound differs by far more.
constexpr float SAME_SOUND = 8.0f / 32768.0f;

// Where `sound` starts in `demo`, searched around `near` (the listing rounds to 10 ms); -1 when
// the sound is not there.
long find_start(const Sound& demo, const Sound& sound, double near) {
  const size_t compare = std::min<size_t>(sound.samples.size(), 4096);
  const long centre = std::lround(near * demo.sample_rate);
  for (long at = std::max(0L, centre - 441); at <= centre + 441; ++at) {
    if (size_t(at) + compare > demo.samples.size()) break;
    bool same = true;
    for (size_t n = 0; n < compare && same; ++n)
      same = std::abs(demo.samples[size_t(at) + n] - sound.samples[n]) < SAME_SOUND;
    if (same) return at;
  }
  return -1;
}

TEST(DemoSamples, OneFileHoldsEverySoundAtTheListedTimes) {
  TempDir dir;
  int status = -1;
  const auto listed = write_demo(dir.path() / "demo.wav", &status);
  ASSERT_EQ(status, 0);
  const Sound demo = load_sound((dir.path() / "demo.wav").string());
  ASSERT_EQ(demo.sample_rate, 44100);

  // Every sound the build made is in the demo, once.
  std::set<std::string> made, heard;
  for (const auto& entry : fs::recursive_directory_iterator(asset_dir() / "sound"))
    if (entry.path().extension() == ".wav")
      made.insert(fs::relative(entry.path(), asset_dir()).generic_string());
  for (const auto& l : listed) EXPECT_TRUE(heard.insert(l.path).second) << l.path << " twice";
  EXPECT_EQ(heard, made);

  // In the listed order, each one whole and none overlapping the next.
  long previous_end = 0;
  for (const auto& l : listed) {
    SCOPED_TRACE(l.path);
    Sound sound = load_sound(l.path);
    // "sound/<set>/<n>.wav": heard through the set's colour.
    const size_t a = l.path.find('/'), b = l.path.rfind('/');
    sound.samples = as_heard(l.path.substr(a + 1, b - a - 1), std::move(sound.samples));
    ASSERT_FALSE(sound.samples.empty());
    const long at = find_start(demo, sound, l.start_s);
    ASSERT_GE(at, 0) << "not at " << l.start_s << " s";
    EXPECT_GE(at, previous_end);
    previous_end = at + long(sound.samples.size());
    ASSERT_LE(size_t(previous_end), demo.samples.size());
    EXPECT_NEAR(demo.samples[size_t(previous_end) - 1], sound.samples.back(), SAME_SOUND);
  }
}

}  // namespace
}  // namespace tavrin::test
