// Renaming a take with its MIDI file when the disk fails part of the way: the two never end up
// under different names without the user being told.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/storage/atomic_file.h"
#include "scenes/recorder/take_rename.h"
#include "tests/support/temp_dir.h"

namespace tavrin::app {
namespace {

namespace fs = std::filesystem;
using storage::AtomicWriteStep;

class TakeRename : public ::testing::Test {
 protected:
  // verse.wav and verse.mid alone in the folder.
  void start_over() {
    for (const char* name : {"verse.wav", "verse.mid", "chorus.wav", "chorus.mid"})
      fs::remove(dir.path() / name);
    std::ofstream(dir.path() / "verse.wav") << "RIFF verse";
    std::ofstream(dir.path() / "verse.mid") << "MThd verse";
  }
  void TearDown() override { storage::set_atomic_write_fault(nullptr); }
  // The moves of the storage layer fail at the renames numbered in `failing` (from 1).
  void fail_renames(std::vector<int> failing) {
    storage::set_atomic_write_fault([failing, n = 0](AtomicWriteStep s) mutable {
      if (s != AtomicWriteStep::Rename) return false;
      ++n;
      return std::find(failing.begin(), failing.end(), n) != failing.end();
    });
  }
  std::string at(const char* name) const {
    std::ifstream in(dir.path() / name);
    if (!in) return "<none>";
    return {std::istreambuf_iterator<char>(in), {}};
  }
  test::TempDir dir;
};

TEST_F(TakeRename, AFailedMoveKeepsTheTakeAndItsMidiFileTogether) {
  struct Case {
    const char* what;
    std::vector<int> failing;
    bool renamed;
    const char* notice_begins;
  };
  const Case cases[] = {
      {"all moves go", {}, true, ""},
      {"the take cannot move", {1}, false, "The take could not be renamed"},
      // The take goes back to its old name, beside its MIDI file.
      {"its MIDI file cannot move", {2}, false, "The take could not be renamed"},
      {"neither the MIDI file nor the take back",
       {2, 3},
       true,
       "The take is renamed; its MIDI file kept the name verse.mid."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_over();
    fail_renames(c.failing);
    const RenamedTake r = rename_take(dir.path() / "verse.wav", "chorus");
    storage::set_atomic_write_fault(nullptr);
    EXPECT_EQ(r.ok, c.renamed);
    EXPECT_EQ(r.path, dir.path() / (c.renamed ? "chorus.wav" : "verse.wav"));
    EXPECT_EQ(r.notice.substr(0, std::string(c.notice_begins).size()), c.notice_begins) << r.notice;
    EXPECT_EQ(at(c.renamed ? "chorus.wav" : "verse.wav"), "RIFF verse");
    EXPECT_EQ(at(c.renamed ? "verse.wav" : "chorus.wav"), "<none>");
    const bool midi_moved = c.renamed && c.failing.empty();
    EXPECT_EQ(at(midi_moved ? "chorus.mid" : "verse.mid"), "MThd verse");
    EXPECT_EQ(at(midi_moved ? "verse.mid" : "chorus.mid"), "<none>");
  }
}

}  // namespace
}  // namespace tavrin::app
