// A file written as it grows goes only into a regular file of its own name: whatever else stands
// there (a link, a FIFO, a folder) is refused at once and nothing is written through it.

#include "platform/storage/growing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>

#include "platform/storage/user_data_dir.h"
#include "tests/platform/storage/test_files.h"
#include "tests/support/temp_dir.h"

namespace tavrin::storage {
namespace {

namespace fs = std::filesystem;

TEST(GrowingFile, OnlyARegularFileOfItsOwnNameIsWritten) {
  struct Case {
    const char* what;
    // Runs in a fresh directory for each round, so what one case leaves behind cannot affect the
    // next.
    std::function<void(const fs::path& dir)> setup;  // puts something at "take"
    bool opens;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"nothing", [](const fs::path&) {}, true, ""},
      {"an old file", [](const fs::path& d) { test::write_bytes(d / "take", "old"); }, true, ""},
      {"a link to a file",
       [](const fs::path& d) {
         test::write_bytes(d / "elsewhere", "keep");
         // The target is relative, so it is looked up in the link's own directory and the link
         // does lead to the file just written.
         fs::create_symlink("elsewhere", d / "take");
       },
       false, "is a symbolic link"},
      {"a link to nowhere", [](const fs::path& d) { fs::create_symlink("nowhere", d / "take"); },
       false, "is a symbolic link"},
      {"a FIFO", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "take").c_str(), 0600), 0); },
       false, "is a FIFO, not a file"},
      {"a folder", [](const fs::path& d) { fs::create_directory(d / "take"); }, false,
       "is a directory"},
  };
  for (const Case& c : cases) {
    // Every case goes through both ways of opening, as create() and open_existing() must refuse
    // the same things.
    for (bool existing : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (existing ? ", opened to change" : ", created"));
      test::TempDir dir;
      c.setup(dir.path());
      // Gives open_existing() a file in the "nothing" case. fs::exists() follows links and says
      // false for a dangling one, so is_symlink() is asked as well; without it write_bytes() would
      // create "nowhere" through the link and spoil that case.
      if (existing && !fs::exists(dir.path() / "take") && !fs::is_symlink(dir.path() / "take"))
        test::write_bytes(dir.path() / "take", "");
      GrowingFile file;
      std::string error;
      const auto start = std::chrono::steady_clock::now();
      const bool opened = existing ? file.open_existing(dir.path() / "take", &error)
                                   : file.create(dir.path() / "take", &error);
      // A FIFO with no one at its other end can block an ordinary open, so the refusal is timed as
      // well.
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
      EXPECT_EQ(opened, c.opens) << error;
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
      if (opened) {
        const uint8_t bytes[] = {'n', 'e', 'w'};
        // "old" and "new" are both three bytes long, so writing at offset 0 leaves exactly "new"
        // whether or not opening emptied the file.
        EXPECT_TRUE(file.write_at(0, bytes, &error)) << error;
        file.close();
        EXPECT_EQ(test::file_bytes(dir.path() / "take"), "new");
      }
      EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
      if (fs::exists(dir.path() / "elsewhere")) {
        // The link to a file is refused before any truncation, so the content behind it is intact.
        EXPECT_EQ(test::file_bytes(dir.path() / "elsewhere"), "keep");
      }
    }
  }
}

TEST(UserDataDir, SettingAsideMovesALinkItselfAndPassesDanglingLinks) {
  test::TempDir tmp;
  UserDataDir dir(tmp.path());
  test::write_bytes(tmp.path() / "target", "kept");
  fs::create_symlink("target", tmp.path() / "doc");
  fs::create_symlink("nowhere", tmp.path() / "doc.unreadable");  // takes the first name
  // The dangling link already holds "doc.unreadable", so the next number is used. A check that
  // followed links would think that name free, and the move could then replace the link.
  ASSERT_EQ(dir.move_aside("doc", ".unreadable"), "doc.unreadable.2");
  // The entry moved is the link and not the file it points to, which stays under its own name with
  // its content.
  EXPECT_TRUE(fs::is_symlink(tmp.path() / "doc.unreadable.2"));
  EXPECT_EQ(test::file_bytes(tmp.path() / "target"), "kept");
  fs::create_symlink("nowhere", tmp.path() / "dangling");
  // A link to nowhere counts as something to set aside, though a check that followed it would
  // report no file.
  EXPECT_EQ(dir.move_aside("dangling", ".unreadable"), "dangling.unreadable");
}

}  // namespace
}  // namespace tavrin::storage
