/*
 * Exercises the system layer: file addresses, the installed services behind calls such as open_url
 * and clipboard_text, file sharing, opener processes and the asset folder. The services and the
 * share plugin are installed for the whole process, so the fixture resets both after each of its
 * tests. Tests that must see what was asked install a RecordingServices and keep a raw pointer to
 * it, since ownership moves into install_services. The opener test runs real child processes, so
 * its time limits matter.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/os/asset_dir.h"
#include "platform/os/share_plugin.h"
#include "platform/os/system_services.h"
#include "platform/os/url_opening.h"
#include "tests/platform/os/recording_services.h"
#include "tests/support/temp_dir.h"

namespace tavrin::os {
namespace {

using test::RecordingServices;

class SystemServicesTest : public ::testing::Test {
 protected:
  // One test installs no plugin at all, and the sharing tests use share_plugin() without
  // installing one, so the desktop plugin has to be put back here. A fake left installed would
  // also answer the next test's calls.
  void TearDown() override {
    install_services(nullptr);
    install_share_plugin(make_desktop_share_plugin());
  }
};

TEST(FileUrl, EncodesEverythingButPlainCharacters) {
  EXPECT_EQ(file_url("/home/ana/My Songs/#1 take.wav"),
            "file:///home/ana/My%20Songs/%231%20take.wav");
  // The percent sign has to be escaped too, or a reader would take the characters after it for an
  // escape: % becomes %25, ; becomes %3B and & becomes %26.
  EXPECT_EQ(file_url("/tmp/a%b;c&d"), "file:///tmp/a%25b%3Bc%26d");
  // The last letter is two bytes in UTF-8, and each byte gets its own escape.
  EXPECT_EQ(file_url("/tmp/gitar_\xC3\xB1"), "file:///tmp/gitar_%C3%B1");
  // A relative path is made absolute against the working directory.
  std::string relative = file_url("take.wav");
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(relative.rfind("file:///", 0), 0u);
  EXPECT_NE(relative.find("/take.wav"), std::string::npos);
}

TEST_F(SystemServicesTest, HeadlessRunsOpenNothingAndKeepTheClipboardInMemory) {
  int quits = 0;
  // The callback refers to a local count, so it must not run once this body returns; TearDown
  // replaces the services only after that.
  install_services(make_headless_services([&] { ++quits; }));
  EXPECT_FALSE(open_url("https://example.org/tavrin/privacy"));
  EXPECT_TRUE(set_clipboard_text("Metal: gain 3"));
  EXPECT_EQ(clipboard_text(), "Metal: gain 3");
  quit();
  EXPECT_EQ(quits, 1);
}

TEST_F(SystemServicesTest, WithoutAWindowTheDesktopOpensNothing) {
  install_services(make_desktop_services(nullptr));
  // Everything below is about a process whose SDL video was never started, so the test stops here
  // if something has started it.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_FALSE(open_url("file:///tmp"));
  share_plugin()->share_file("/tmp/take.wav", "Share Tavrin Record");  // nothing to see, no error
  EXPECT_TRUE(set_clipboard_text("Clean"));
  EXPECT_EQ(clipboard_text(), "Clean");
}

TEST_F(SystemServicesTest, SharingAFileRevealsItsFolder) {
  auto fake = std::make_unique<RecordingServices>(true);
  // Taken before the move, which leaves fake empty. It stays good only while these services are
  // installed.
  auto* system = fake.get();
  install_services(std::move(fake));
  ASSERT_NE(share_plugin(), nullptr);
  FileShareResult done = share_plugin()->share_file("/home/ana/.local/share/tavrin/solo take.wav",
                                                    "Share Tavrin Record");
  ASSERT_EQ(system->opened.size(), 1u);
  // The folder is opened, not the file, so the last part of the path is gone from the address.
  EXPECT_EQ(system->opened[0], "file:///home/ana/.local/share/tavrin");
  // The path itself, unencoded, is what the user pastes.
  EXPECT_EQ(system->clipboard, "/home/ana/.local/share/tavrin/solo take.wav");
  ASSERT_NE(done.folder, nullptr);
  EXPECT_EQ(done.folder->outcome(), OpenOutcome::Opened);
  EXPECT_TRUE(done.path_copied);
  share_plugin()->share_text("Tavrin", "Tavrin", "I found this Tavrin App");
  EXPECT_EQ(system->clipboard, "I found this Tavrin App");
}

TEST_F(SystemServicesTest, WithoutAHandlerTheFolderStaysClosedAndOnlyThePathIsCopied) {
  auto fake = std::make_unique<RecordingServices>(false);
  auto* system = fake.get();
  install_services(std::move(fake));
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  FileShareResult done = share_plugin()->share_file("/tmp/take.wav", "Share Tavrin Record");
  // A failure travels back in the result alone; nothing may be printed about it.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(system->opened.size(), 1u);  // it was asked once, and nothing more came of it
  ASSERT_NE(done.folder, nullptr);
  EXPECT_EQ(done.folder->outcome(), OpenOutcome::Failed);
  EXPECT_TRUE(done.path_copied);
  EXPECT_EQ(system->clipboard, "/tmp/take.wav");
  EXPECT_EQ(system->quits, 0);
}

// Waits up to `seconds` for the opening to decide.
OpenOutcome answer_within(UrlOpening& opening, double seconds) {
  // The steady clock does not jump when the system time is set, so the limit holds.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Gives up at the limit and returns Deciding, so an opener that never answers fails the
  // expectation instead of hanging the test.
  while (opening.outcome() == OpenOutcome::Deciding && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return opening.outcome();
}

TEST(UrlOpening, AnOpenerIsTakenAtItsWordAndOneThatRunsOnHasTheHandlerUp) {
  test::TempDir dir;
  struct Case {
    const char* name;
    std::string script;  // the opener's body, "$1" the address
    OpenOutcome answer;
  };
  const Case cases[] = {
      // What xdg-open does without a handler for the folder: a message, status 3.
      {"no handler", "echo 'no method available' >&2; exit 3", OpenOutcome::Failed},
      {"handler started", "exit 0", OpenOutcome::Opened},
      // A generic desktop: xdg-open runs the file manager itself and stays until it closes.
      {"handler in the opener", "sleep 2", OpenOutcome::Opened},
      // The address arrives whole, as one argument, never through a shell.
      {"address as data", "[ \"$1\" = 'file:///tmp/a b;$(false)' ] || exit 1", OpenOutcome::Opened},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto opener = dir.path() / "opener";
    // The temporary stream closes at the end of this statement. The script must be complete and no
    // longer open for writing before it is run, as Linux refuses to execute a file that is open
    // for writing.
    std::ofstream(opener) << "#!/bin/sh\n" << c.script << "\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    testing::internal::CaptureStderr();
    auto opening = run_opener(opener.string(), "file:///tmp/a b;$(false)", 0.5);
    // Three seconds outlast both the 0.5 given to run_opener and the two-second sleep of the
    // slowest script.
    EXPECT_EQ(answer_within(*opening, 3.0), c.answer);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the opener's words are its own";
  }
  // Read without waiting: a program that cannot be started has to be known as failed by the time
  // run_opener returns.
  EXPECT_EQ(run_opener((dir.path() / "none").string(), "file:///tmp", 0.5)->outcome(),
            OpenOutcome::Failed);
  // The address doubles as the argument of sleep, which keeps the process running well past the
  // check below.
  auto slow = run_opener("sleep", "2", 0.4);
  EXPECT_EQ(slow->outcome(), OpenOutcome::Deciding) << "not decided before the opener answers";
}

TEST_F(SystemServicesTest, APlatformWithoutASharePluginHasNone) {
  install_share_plugin(nullptr);
  EXPECT_EQ(share_plugin(), nullptr);
}

TEST(AssetDir, TheEnvironmentWinsOverTheExecutablesFolder) {
  const char* before = std::getenv("TAVRIN_ASSET_DIR");
  // Copied because setenv may invalidate the pointer getenv gave; from here on, before only tells
  // whether the variable was set.
  std::string saved = before ? before : "";
  setenv("TAVRIN_ASSET_DIR", "/opt/tavrin/assets", 1);
  EXPECT_EQ(asset_dir(), "/opt/tavrin/assets");
  EXPECT_EQ(font_file(), "/opt/tavrin/assets/fonts/DejaVuSans.ttf");
  unsetenv("TAVRIN_ASSET_DIR");
  auto beside = asset_dir();
  EXPECT_EQ(beside.filename(), "assets");
  // The test program itself lies in the folder that holds assets, which shows that the
  // executable's folder was used. Renaming the program means changing this name.
  EXPECT_TRUE(std::filesystem::exists(beside.parent_path() / "test_os"));
  if (before) setenv("TAVRIN_ASSET_DIR", saved.c_str(), 1);
}

}  // namespace
}  // namespace tavrin::os
