// The programs around the library: the maker makes the committed data again byte for byte, and
// `tavrin --dump-chord-library` prints the library as JSON.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/json.h"
#include "scenes/chord_parts/chord_lib.h"
#include "tests/support/temp_dir.h"

namespace tavrin::app {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a command line with its output into a file; the exit status.
int run(const std::string& command, const fs::path& output) {
  const std::string line = command + " > \"" + output.string() + "\"";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ChordLibraryMaker, MakesTheCommittedDataAgainByteForByte) {
  test::TempDir dir;
  const fs::path made = dir.path() / "chord_lib_data.cpp";
  ASSERT_EQ(run(std::string("\"") + CHORD_LIBRARY_MAKER + "\" \"" + made.string() + "\"",
                dir.path() / "summary.txt"),
            0);
  const std::string committed = read_file(COMMITTED_CHORD_DATA);
  ASSERT_FALSE(committed.empty());
  EXPECT_TRUE(read_file(made) == committed)
      << "the committed chord data is stale: build the chord_library_data target";
}

TEST(DumpChordLibrary, PrintsTheWholeLibraryAsJson) {
  test::TempDir dir;
  const fs::path out = dir.path() / "library.json";
  ASSERT_EQ(run(std::string("\"") + TAVRIN_PROGRAM + "\" --dump-chord-library", out), 0);
  const std::string text = read_file(out);
  std::string error;
  const auto parsed = parse_json(text, &error);
  ASSERT_TRUE(parsed) << error;
  // Same members in the same order, and every number an integer (an integer never equals a real).
  EXPECT_TRUE(*parsed == chord_lib_value());
  EXPECT_TRUE((*parsed)["main"]["numberOfChords"].is_int());
  EXPECT_EQ(text.find('.'), std::string::npos);  // no decimal points anywhere
  EXPECT_NE(text.find("\"Csharp\": ["), std::string::npos);
  EXPECT_NE(text.find("{\"key\": \"C#\", \"suffix\": \"major\""), std::string::npos);
}

}  // namespace
}  // namespace tavrin::app
