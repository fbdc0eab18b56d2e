/*
 * Checks what happens when a recording or the store link is shared: which file reaches the plugin,
 * and what notice the popup shows afterwards. The fixture's plugin stands for a share sheet and
 * records its calls in shared, while the desktop plugin works through the installed system
 * services. Tests therefore swap in services that record calls or hold back their answer, and then
 * read the popup's last text. Plugin and services are global, so they must be installed before the
 * share call they are meant to serve.
 */
#include <fstream>

#include "platform/os/share_plugin.h"
#include "platform/os/system_services.h"
#include "scenes/dialogs/popup.h"
#include "scenes/dialogs/share.h"
#include "tests/platform/os/recording_services.h"
#include "tests/scenes/dialogs/dialogs_fixture.h"

namespace tavrin::test {
namespace {

// An opener that answers when the test says.
class AnswerLater final : public os::UrlOpening {
 public:
  os::OpenOutcome answer = os::OpenOutcome::Deciding;
  os::OpenOutcome outcome() override { return answer; }
};

// System services whose clipboard result is fixed at construction and whose URL opener reports
// whatever the test has put into opening. It lets a test hold a share between its start and its
// outcome.
class SlowOpenerServices final : public os::SystemServices {
 public:
  explicit SlowOpenerServices(bool clipboard_works) : clipboard_works_(clipboard_works) {}
  void quit() override {}
  bool open_url(std::string_view) override { return true; }  // what SDL would say
  std::shared_ptr<os::UrlOpening> start_open_url(std::string_view) override { return opening; }
  bool set_clipboard_text(std::string_view) override { return clipboard_works_; }
  std::string clipboard_text() override { return {}; }
  bool has_touch_screen() const override { return false; }
  // Shared with the caller of start_open_url, so changing answer here is seen by whoever is still
  // polling the outcome.
  std::shared_ptr<AnswerLater> opening = std::make_shared<AnswerLater>();

 private:
  bool clipboard_works_;
};

// The file name has a space and a # in it; the path must arrive at the plugin unchanged, not
// escaped as it would be in a URL.
TEST_F(DialogsTest, ARecordingIsOfferedWithItsChooserTitle) {
  auto take = dir.path() / "my take #1.wav";
  std::ofstream(take) << "RIFF";
  app::Share& s = app::share();
  ASSERT_EQ(&s, node<app::Share>("/root/share"));
  EXPECT_TRUE(s.has_plugin());

  s.share_wav_file(take.string());
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].file, take.string());
  EXPECT_EQ(shared[0].chooser_title, "Share Tavrin Record");
  // A share sheet is its own answer: no notice.
  EXPECT_EQ(app::popup().last_text(), "");
}

TEST_F(DialogsTest, OnTheDesktopATakeIsShownInItsFolderAndItsPathCopiedWithANotice) {
  auto take = dir.path() / "solo #2.wav";
  std::ofstream(take) << "RIFF";
  os::install_share_plugin(os::make_desktop_share_plugin());
  struct Case {
    bool file_manager;
    std::string_view notice;
  };
  // The flag given to RecordingServices decides whether opening the folder works. The path is
  // copied in both cases, so only the notice differs.
  for (const Case& c :
       {Case{true, app::Share::SHOWN_AND_COPIED}, Case{false, app::Share::PATH_COPIED}}) {
    SCOPED_TRACE(c.file_manager);
    auto desktop = std::make_unique<RecordingServices>(c.file_manager);
    // Kept as a raw pointer because install_services takes the ownership; it is used only while
    // these services are still installed.
    RecordingServices* system = desktop.get();
    os::install_services(std::move(desktop));
    app::share().share_wav_file(take.string());
    // Each case has new services, so the count starts from nothing and one share must open exactly
    // one URL.
    ASSERT_EQ(system->opened.size(), 1u);
    // The URL is that of the folder, not of the take, while the clipboard gets the take's full
    // path.
    EXPECT_EQ(system->opened[0], os::file_url(dir.path()));
    EXPECT_EQ(system->clipboard, take.string());
    EXPECT_EQ(app::popup().last_text(), c.notice);
  }
}

TEST_F(DialogsTest, ATakesShareSaysWhatTheFileManagerAndTheClipboardDidOnceTheyHaveAnswered) {
  auto take = dir.path() / "riff.wav";
  std::ofstream(take) << "RIFF";
  os::install_share_plugin(os::make_desktop_share_plugin());
  struct Case {
    const char* name;
    bool clipboard;
    os::OpenOutcome answer;
    std::string_view notice;
  };
  // The two results are independent, so all four combinations are listed, each with its own
  // notice.
  const Case cases[] = {
      // The opener started but found no file manager: only the copy worked.
      {"opener failed", true, os::OpenOutcome::Failed, app::Share::PATH_COPIED},
      {"both worked", true, os::OpenOutcome::Opened, app::Share::SHOWN_AND_COPIED},
      {"no clipboard", false, os::OpenOutcome::Opened, app::Share::SHOWN_IN_FILES},
      {"neither", false, os::OpenOutcome::Failed, app::Share::NOT_SHARED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto services = std::make_unique<SlowOpenerServices>(c.clipboard);
    // Copied before the services are moved away; through this pointer the test can still set the
    // answer later.
    auto opening = services->opening;
    os::install_services(std::move(services));
    // A known text to start from: without it the notice of the previous case could pass for this
    // one's, or hide a notice that came too early.
    app::popup().show_popup("before");
    app::share().share_wav_file(take.string());
    // The answer is still Deciding during these frames, so the share has to wait over several of
    // them without blocking or guessing.
    frames(5);
    EXPECT_EQ(app::popup().last_text(), "before") << "nothing is said before the answer";
    opening->answer = c.answer;
    // The new answer is only noticed when frames run, so the notice cannot be read straight after
    // setting it.
    frames();
    EXPECT_EQ(app::popup().last_text(), c.notice);
  }
}

TEST_F(DialogsTest, OnlyAnExistingFileByItsAbsolutePathIsHandedOn) {
  std::ofstream(dir.path() / "take.wav") << "RIFF";
  // Four paths that must be refused: a bare relative name, an absolute path with no file, a
  // folder, and an empty path. The file take.wav does exist in the test folder, so the first is
  // refused for being relative to somewhere else.
  for (const std::string& path : {std::string("take.wav"), (dir.path() / "missing.wav").string(),
                                  dir.path().string(), std::string()}) {
    SCOPED_TRACE(path);
    app::share().share_wav_file(path);
  }
  EXPECT_TRUE(shared.empty());
}

TEST_F(DialogsTest, WithoutAPluginSharingDoesNothing) {
  // With a null plugin both kinds of share must return quietly instead of calling through it.
  os::install_share_plugin(nullptr);
  std::ofstream(dir.path() / "take.wav") << "RIFF";
  app::share().share_wav_file((dir.path() / "take.wav").string());
  app::share().share_playstore_link();
  EXPECT_TRUE(shared.empty());
  EXPECT_EQ(app::popup().last_text(), "");
}

TEST_F(DialogsTest, TheDesktopSaysWhatSharingDidAndAShareSheetSaysNothing) {
  std::ofstream(dir.path() / "take.wav") << "RIFF";
  const std::string take = (dir.path() / "take.wav").string();
  // Still the fixture's plugin here; the desktop one is installed below, and the same call then
  // has to produce a notice.
  app::share().share_playstore_link();
  EXPECT_EQ(app::popup().state(), app::Popup::State::Idle) << "the share sheet shows itself";

  os::install_share_plugin(os::make_desktop_share_plugin());
  app::share().share_playstore_link();
  EXPECT_EQ(app::popup().last_text(), "Copied to the clipboard");
  EXPECT_EQ(app::popup().state(), app::Popup::State::Showing);
  // The notice claims a copy, so the clipboard is compared with the text that should be in it.
  EXPECT_EQ(os::clipboard_text(), app::Share::playstore_text());
  // Headless, no file manager opens: the notice says only what did happen.
  app::share().share_wav_file(take);
  EXPECT_EQ(app::popup().last_text(), "The take's path is copied to the clipboard.");
}

TEST_F(DialogsTest, ATakeWithItsMidiFileIsSharedAloneAndTheNoticeSaysWhereTheMidiFileIs) {
  auto take = dir.path() / "verse.wav";
  std::ofstream(take) << "RIFF";
  std::ofstream(dir.path() / "verse.mid") << "MThd";
  // Starts with a space because it is appended directly to the end of the ordinary notice.
  const std::string beside = " Its MIDI file verse.mid is beside it in the same folder.";
  // A share sheet takes the one file it is given.
  app::share().share_wav_file(take.string(), "verse.mid");
  // One entry, not two: the MIDI file's name only shapes the notice and is not handed to the
  // plugin.
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].file, take.string());
  EXPECT_EQ(app::popup().last_text(),
            "Only the WAV is shared; its MIDI file verse.mid stays beside it in the recordings "
            "folder.");

  os::install_share_plugin(os::make_desktop_share_plugin());
  struct Case {
    const char* name;
    bool clipboard;
    os::OpenOutcome answer;
    std::string notice;
  };
  const Case cases[] = {
      {"both worked", true, os::OpenOutcome::Opened,
       std::string(app::Share::SHOWN_AND_COPIED) + beside},
      {"no file manager", true, os::OpenOutcome::Failed,
       std::string(app::Share::PATH_COPIED) + beside},
      {"no clipboard", false, os::OpenOutcome::Opened,
       std::string(app::Share::SHOWN_IN_FILES) + beside},
      // Nothing was shared: there is nothing to say of the MIDI file.
      {"neither", false, os::OpenOutcome::Failed, std::string(app::Share::NOT_SHARED)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto services = std::make_unique<SlowOpenerServices>(c.clipboard);
    // Answered before the share begins, unlike the slow case above, so a single call to frames is
    // enough to bring the notice.
    services->opening->answer = c.answer;
    os::install_services(std::move(services));
    app::share().share_wav_file(take.string(), "verse.mid");
    frames();
    EXPECT_EQ(app::popup().last_text(), c.notice);
  }
}

}  // namespace
}  // namespace tavrin::test
