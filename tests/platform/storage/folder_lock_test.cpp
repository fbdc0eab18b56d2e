// One run per user-data folder: the lock is taken at once or refused at once, whatever stands
// at the lock file's name, and the end of its holder (a kill included) frees it.

#include "platform/storage/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "tests/platform/storage/test_files.h"
#include "tests/support/temp_dir.h"

namespace tavrin::storage {
namespace {

namespace fs = std::filesystem;
using Outcome = FolderLock::Outcome;

TEST(FolderLock, WhatStandsAtTheLockFileDecidesAtOnce) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& dir)> setup;
    Outcome outcome;
    // Empty for the cases that succeed: searching for an empty string finds it at once, so the
    // check of the error text passes there without saying anything.
    const char* reason;  // in the error
  };
  const std::vector<Case> cases = {
      {"nothing yet", [](const fs::path&) {}, Outcome::Held, ""},
      {"a lock file a run left",
       [](const fs::path& d) { test::write_bytes(d / "tavrin.lock", ""); }, Outcome::Held, ""},
      {"a FIFO",
       [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "tavrin.lock").c_str(), 0600), 0); },
       Outcome::Failed, "is not a file"},
      {"a folder", [](const fs::path& d) { fs::create_directory(d / "tavrin.lock"); },
       Outcome::Failed, "tavrin.lock"},
      {"a link to a file elsewhere",
       [](const fs::path& d) {
         // The link's target has known content, so a write or a truncation through the link would
         // show.
         test::write_bytes(d / "elsewhere", "keep");
         fs::create_symlink(d / "elsewhere", d / "tavrin.lock");
       },
       Outcome::Failed, "is a link, not a file"},
      {"a dangling link",
       [](const fs::path& d) { fs::create_symlink(d / "nowhere", d / "tavrin.lock"); },
       Outcome::Failed, "is a link, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    c.setup(dir.path());
    FolderLock lock;
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(lock.take(dir.path(), &error), c.outcome) << error;
    // Opening a FIFO in the ordinary way can wait until someone opens its other end; the bound
    // demands an answer without such a wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(lock.held(), c.outcome == Outcome::Held);
    // Nothing it refused was followed or written through.
    if (fs::exists(dir.path() / "elsewhere")) {
      EXPECT_EQ(test::file_bytes(dir.path() / "elsewhere"), "keep");
    }
    // Creating a file through a dangling link makes the link's target, so "nowhere" would exist
    // had the link been followed.
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
  }
}

TEST(FolderLock, ASecondHolderIsRefusedUntilTheFirstEndsHoweverItEnds) {
  test::TempDir dir;
  FolderLock first;
  ASSERT_EQ(first.take(dir.path(), nullptr), Outcome::Held);
  // Both holders live in one process and must still exclude each other. A lock owned by the
  // process, such as a classic fcntl() record lock, would let the second one through.
  FolderLock second;
  std::string error;
  EXPECT_EQ(second.take(dir.path(), &error), Outcome::Taken);
  EXPECT_FALSE(second.held());
  first.release();
  EXPECT_EQ(second.take(dir.path(), nullptr), Outcome::Held);
  // Released before the fork below, so the child inherits no lock from its parent.
  second.release();

  // A holder killed in the middle of its run leaves nothing held.
  int ready[2];
  // The child reports over this pipe once take() has returned, so the parent's read waits for
  // exactly that moment and no sleep is needed.
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    FolderLock child;
    const char answer = child.take(dir.path(), nullptr) == Outcome::Held ? 'y' : 'n';
    // _exit() skips the destructors and exit handlers copied from the parent; the child must not
    // run on into the test framework.
    if (::write(ready[1], &answer, 1) != 1) _exit(1);
    // pause() returns after a handled signal, hence the loop; the child ends only by being killed.
    for (;;) ::pause();
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y');
  FolderLock meanwhile;
  EXPECT_EQ(meanwhile.take(dir.path(), nullptr), Outcome::Taken);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  // The waitpid() before this matters: kill() only sends the signal, and until the child is gone
  // its lock may still stand. The same object may try again after a refusal.
  EXPECT_EQ(meanwhile.take(dir.path(), nullptr), Outcome::Held);
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace tavrin::storage
