// The asset generators: the build's asset folder holds every file the app opens, and running
// the generators again gives the very same bytes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/assets/asset_files.h"
#include "tests/support/temp_dir.h"

namespace tavrin::test {
namespace {

namespace fs = std::filesystem;

// A list kept by hand, separate from the generators, so a sound they stop writing is noticed. It
// comes to 36 string samples, 18 percussion sounds, one strum, three boards and two fonts: 60
// paths.
std::vector<std::string> files_the_app_opens() {
  std::vector<std::string> all;
  for (const std::string set :
       {"clean", "distortion", "distortion_harm", "distortion_mute", "nylon", "nylon_harm"})
    for (int s = 1; s <= 6; ++s) all.push_back("sound/" + set + "/" + std::to_string(s) + ".wav");
  for (const std::string name :
       {"crash_1", "crash_2", "finger_slide", "gong", "hat_closed", "hat_open", "kick_bass",
        "snare_1", "snare_2", "tom_1", "tom_2", "tom_3", "tom_4", "wooden_1", "wooden_2",
        "wooden_3", "wooden_4", "wooden_5"})
    all.push_back("sound/percussion/" + name + ".wav");
  all.push_back("sound/strum/test_strum.wav");
  for (int n = 0; n < 3; ++n) all.push_back("tex/neck_bg_" + std::to_string(n) + ".png");
  all.push_back("fonts/DejaVuSans.ttf");
  all.push_back("fonts/DejaVuSans-Bold.ttf");
  return all;
}

// A file that cannot be opened reads as an empty string, so one missing from the build shows up
// below as a byte mismatch.
std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every regular file under dir, by its path relative to dir.
std::map<std::string, std::string> tree(const fs::path& dir) {
  // Relative keys let trees under different temporary folders be compared path by path.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), dir).generic_string()] = read_bytes(entry.path());
  return files;
}

// The quotes keep a path with spaces in one piece. The result is the raw status of std::system,
// where 0 means the generator succeeded.
int run(const std::string& program, const fs::path& out) {
  const std::string command = "\"" + program + "\" --out \"" + out.string() + "\"";
  return std::system(command.c_str());
}

TEST(AssetGenerators, TheBuildHoldsEveryFileTheAppOpens) {
  for (const auto& path : files_the_app_opens()) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(fs::is_regular_file(asset_dir() / path));
    EXPECT_GT(fs::file_size(asset_dir() / path), 1000u);
  }
}

TEST(AssetGenerators, TwoRunsWriteIdenticalFiles) {
  for (const std::string program : {SAMPLE_SYNTH_PROGRAM, TEXTURE_PAINTER_PROGRAM}) {
    SCOPED_TRACE(program);
    TempDir first, second;
    ASSERT_EQ(run(program, first.path()), 0);
    ASSERT_EQ(run(program, second.path()), 0);
    const auto a = tree(first.path()), b = tree(second.path());
    // Two empty trees would compare equal, so a generator that wrote nothing has to fail here.
    ASSERT_FALSE(a.empty());
    // Equal counts, with every path of the first tree found in the second, make the two sets of
    // paths the same; looping over one tree is enough.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [path, bytes] : a) {
      SCOPED_TRACE(path);
      ASSERT_TRUE(b.count(path));
      // Comparing inside EXPECT_TRUE keeps whole binary files out of the failure message, which
      // EXPECT_EQ would print.
      EXPECT_TRUE(bytes == b.at(path));
      // And the same as what the build put in place.
      EXPECT_TRUE(bytes == read_bytes(asset_dir() / path));
    }
  }
}

}  // namespace
}  // namespace tavrin::test
