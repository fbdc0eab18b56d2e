#include <fstream>

#include "platform/os/share_plugin.h"
#include "platform/os/system_services.h"
#include "scenes/popup.h"
#include "scenes/share.h"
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
  // Headless, no file manager opens: the notice says so rather than pretend.
  app::share().share_wav_file(take);
  EXPECT_EQ(app::popup().last_text(), "Could not open the folder of take.wav");
}

}  // namespace
}  // namespace tavrin::test
