/*
 * Checks the folder that holds the user's files and the atomic writes made into it, on real
 * temporary directories. The first tests cover where the folder lies, its creation, and access to
 * files by bare name, where a name that could lead elsewhere is refused. The later ones cover
 * replacing a file whole and clearing what an interrupted save leaves: a temporary named with a
 * leading dot, the target's name and ".tmp-" plus a suffix. Listing and cleanup both depend on
 * that naming.
 */
#include "platform/storage/user_data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/storage/atomic_file.h"
#include "tests/platform/storage/test_files.h"
#include "tests/support/temp_dir.h"

namespace tavrin::storage {
namespace {

using test::file_bytes;
using test::write_bytes;

// Sets an environment variable for the scope of a test and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string, because the pointer from getenv() may no longer hold
    // after setenv() changes the variable.
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value means the variable is to be absent for the scope, which differs from being set
    // to an empty string.
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // An empty optional records that the variable was not set before, so it is removed again and
    // not left behind as an empty one.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Kept as a bare pointer and used again in the destructor, so the name must outlive the object;
  // string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserDataDir, DefaultFollowsXdgDataHomeAndElseTheHomeFolder) {
  ScopedEnv home("HOME", "/home/pemain");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    EXPECT_EQ(default_user_data_dir(), "/data/xdg/tavrin");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "relative/path");  // invalid, so ignored
    EXPECT_EQ(default_user_data_dir(), "/home/pemain/.local/share/tavrin");
  }
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(default_user_data_dir(), "/home/pemain/.local/share/tavrin");
}

TEST(UserDataDir, IsCreatedPrivateWhenMissingAndOnlyWhenAsked) {
  test::TempDir tmp;
  // Neither "a" nor "b" exists yet, so creation has to make the parent as well.
  const auto where = tmp.path() / "a" / "b";
  UserDataDir dir(where);
  // Constructing the object touches nothing on disk; only ensure_exists() creates the folder.
  EXPECT_FALSE(std::filesystem::exists(where));
  ASSERT_TRUE(dir.ensure_exists());
  struct stat st {};
  ASSERT_EQ(::stat(where.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Asking again for a folder that is already there is a success, not an error.
  EXPECT_TRUE(dir.ensure_exists());
  EXPECT_TRUE(dir.path().is_absolute());
}

TEST(UserDataDir, ReadsListsAndRemovesFilesByName) {
  test::TempDir tmp;
  UserDataDir dir(tmp.path());
  write_bytes(tmp.path() / "solo.wav", "RIFF1");
  write_bytes(tmp.path() / "Awal.wav", "RIFF2");
  write_bytes(tmp.path() / "qolmex2.bin", "doc");
  write_bytes(tmp.path() / ".solo.wav.tmp-a1b2c3", "half");
  // A folder with a matching ending, which the listings below must leave out, just as they leave
  // out the half-written temporary.
  std::filesystem::create_directory(tmp.path() / "folder.wav");

  EXPECT_TRUE(dir.exists("solo.wav"));
  EXPECT_FALSE(dir.exists("none.wav"));
  EXPECT_EQ(dir.read("solo.wav", 1024), "RIFF1");
  EXPECT_FALSE(dir.read("none.wav", 1024));
  // The order is by byte value, so the capital A comes before the small s.
  EXPECT_EQ(dir.list(".wav"), (std::vector<std::string>{"Awal.wav", "solo.wav"}));
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"Awal.wav", "qolmex2.bin", "solo.wav"}));
  EXPECT_TRUE(dir.remove("solo.wav"));
  EXPECT_FALSE(dir.remove("solo.wav"));
  EXPECT_EQ(dir.list(".wav"), std::vector<std::string>{"Awal.wav"});
}

TEST(UserDataDir, RefusesNamesThatReachOutsideIt) {
  test::TempDir tmp;
  std::filesystem::create_directory(tmp.path() / "inner");
  write_bytes(tmp.path() / "secret", "outside");
  UserDataDir dir(tmp.path() / "inner");
  // Covers a step upwards, the empty name, both dot entries, a nested path and an absolute one.
  // For each, file() gives an empty path, and reading and removing fail.
  for (const char* name : {"../secret", "", ".", "..", "a/b", "/etc/passwd"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(is_plain_file_name(name));
    EXPECT_TRUE(dir.file(name).empty());
    EXPECT_FALSE(dir.read(name, 1024));
    EXPECT_FALSE(dir.remove(name));
  }
  EXPECT_FALSE(dir.rename("x", "../secret"));
  EXPECT_EQ(file_bytes(tmp.path() / "secret"), "outside");
  // Spaces and brackets are fine: the rule is about leaving the folder, not about unusual
  // characters.
  EXPECT_TRUE(is_plain_file_name("Lagu baru (2).wav"));
}

TEST(UserDataDir, RenameNeverReplacesAndSettingAsideNumbersTheCopies) {
  test::TempDir tmp;
  UserDataDir dir(tmp.path());
  write_bytes(tmp.path() / "a", "A");
  write_bytes(tmp.path() / "b", "B");
  // A plain POSIX rename would silently replace "b", so the refusal has to come from this class.
  EXPECT_FALSE(dir.rename("a", "b"));
  EXPECT_EQ(file_bytes(tmp.path() / "b"), "B");

  std::vector<std::string> made;
  // The first copy takes the bare suffix and counting starts at 2, so three rounds give no suffix
  // number, then .2, then .3, with earlier copies untouched.
  for (const char* content : {"first", "second", "third"}) {
    write_bytes(tmp.path() / "doc.bin", content);
    std::optional<std::string> aside = dir.move_aside("doc.bin", ".unreadable");
    ASSERT_TRUE(aside);
    made.push_back(*aside);
  }
  EXPECT_EQ(made, (std::vector<std::string>{"doc.bin.unreadable", "doc.bin.unreadable.2",
                                            "doc.bin.unreadable.3"}));
  EXPECT_EQ(file_bytes(tmp.path() / "doc.bin.unreadable"), "first");
  EXPECT_EQ(file_bytes(tmp.path() / "doc.bin.unreadable.3"), "third");
  EXPECT_FALSE(dir.exists("doc.bin"));
  // The last round moved the file away, so there is nothing left to set aside and the result is
  // empty.
  EXPECT_FALSE(dir.move_aside("doc.bin", ".unreadable"));
}

TEST(AtomicFile, ReplacesContentWholeAndPrivately) {
  test::TempDir tmp;
  const auto target = tmp.path() / "take.wav";
  write_bytes(target, "old");
  ASSERT_TRUE(write_file_atomic(target, std::string(100000, 'n')));
  EXPECT_EQ(file_bytes(target), std::string(100000, 'n'));
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // The mode belongs to the new file and is not carried over from the old one, which was created
  // with ordinary permissions.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AtomicFile, LeftoversOfAnInterruptedSaveAreRemovedAndNothingElse) {
  test::TempDir tmp;
  const auto target = tmp.path() / "qolmex2.bin";
  ASSERT_TRUE(write_file_atomic(target, "whole"));
  // What a crash between writing and renaming leaves: the temporary file.
  write_bytes(tmp.path() / ".qolmex2.bin.tmp-Ab12Cd", "half");
  // Both documents' names begin with "qolmex", so the cleanup must match the whole target name, or
  // it would take a temporary that belongs to the other file.
  write_bytes(tmp.path() / ".qolmexchrds.bin.tmp-Ab12Cd", "another file's");
  write_bytes(tmp.path() / "qolmex2.bin.unreadable", "kept");
  remove_leftover_temporaries(target);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
    left.push_back(e.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".qolmexchrds.bin.tmp-Ab12Cd", "qolmex2.bin",
                                            "qolmex2.bin.unreadable"}));
  EXPECT_EQ(file_bytes(target), "whole");
}

TEST(AtomicFile, LeftoversOfFilesOfOneEndingGoWhateverTheirNames) {
  test::TempDir tmp;
  // Only the first two should go. Among the rest, ".riff.mid" lacks the temporary suffix,
  // ".mid.tmp-Ab12Cd" has no name before its ending, and "a.mid.tmp-Ab12Cd" has no leading dot.
  for (const char* name : {".solo take.mid.tmp-Ab12Cd", ".x.mid.tmp-Zz99Yy", ".riff.wav.tmp-Ab12Cd",
                           "riff.mid", ".riff.mid", ".mid.tmp-Ab12Cd", "a.mid.tmp-Ab12Cd"})
    write_bytes(tmp.path() / name, "x");
  remove_leftover_temporaries_ending(tmp.path(), ".mid");
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  // Only the temporaries of ".mid" files: another ending, the files themselves and names that
  // are no temporary's stay.
  EXPECT_EQ(left, (std::vector<std::string>{".mid.tmp-Ab12Cd", ".riff.mid", ".riff.wav.tmp-Ab12Cd",
                                            "a.mid.tmp-Ab12Cd", "riff.mid"}));
}

TEST(AtomicFile, ANonWritableDirectoryLeavesTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  test::TempDir tmp;
  const auto target = tmp.path() / "doc.bin";
  write_bytes(target, "old");
  ::chmod(tmp.path().c_str(), 0500);
  std::string error;
  // Mode 0500 forbids new entries in the directory, while "doc.bin" itself stays writable. A
  // success here would therefore mean that the file had been written in place. The mode is set
  // back afterwards so that the directory can be emptied again.
  EXPECT_FALSE(write_file_atomic(target, "new", &error));
  ::chmod(tmp.path().c_str(), 0700);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(file_bytes(target), "old");
}

}  // namespace
}  // namespace tavrin::storage
