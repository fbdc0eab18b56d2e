#include <fstream>

#include "platform/os/share_plugin.h"
#include "platform/os/system_services.h"
#include "scenes/dialogs/popup.h"
#include "scenes/dialogs/share.h"
#include "tests/platform/os/recording_services.h"
#include "tests/scenes/dialogs/dialogs_fixture.h"

namespace tavrin::test {
namespace {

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
  for (const Case& c :
       {Case{true, app::Share::SHOWN_AND_COPIED}, Case{false, app::Share::PATH_COPIED}}) {
    SCOPED_TRACE(c.file_manager);
    auto desktop = std::make_unique<RecordingServices>(c.file_manager);
    RecordingServices* system = desktop.get();
    os::install_services(std::move(desktop));
    app::share().share_wav_file(take.string());
    ASSERT_EQ(system->opened.size(), 1u);
    EXPECT_EQ(system->opened[0], os::file_url(dir.path()));
    EXPECT_EQ(system->clipboard, take.string());
    EXPECT_EQ(app::popup().last_text(), c.notice);
  }
}

TEST_F(DialogsTest, OnlyAnExistingFileByItsAbsolutePathIsHandedOn) {
  std::ofstream(dir.path() / "take.wav") << "RIFF";
  for (const std::string& path : {std::string("take.wav"), (dir.path() / "missing.wav").string(),
                                  dir.path().string(), std::string()}) {
    SCOPED_TRACE(path);
    app::share().share_wav_file(path);
  }
  EXPECT_TRUE(shared.empty());
}

TEST_F(DialogsTest, WithoutAPluginSharingDoesNothing) {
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
  app::share().share_playstore_link();
  EXPECT_EQ(app::popup().state(), app::Popup::State::Idle) << "the share sheet shows itself";

  os::install_share_plugin(os::make_desktop_share_plugin());
  app::share().share_playstore_link();
  EXPECT_EQ(app::popup().last_text(), "Copied to the clipboard");
  EXPECT_EQ(app::popup().state(), app::Popup::State::Showing);
  EXPECT_EQ(os::clipboard_text(), app::Share::playstore_text());
  // Headless, no file manager opens: the notice says only what did happen.
  app::share().share_wav_file(take);
  EXPECT_EQ(app::popup().last_text(), "The take's path is copied to the clipboard.");
}

}  // namespace
}  // namespace tavrin::test
