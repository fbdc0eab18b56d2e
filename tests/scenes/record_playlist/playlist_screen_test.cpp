// The recordings list screen in a tree of its own, for what replays cannot set up: a user-data
// directory that has gone, and the back button while the delete question is up.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/os/system_services.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "scenes/app/bridge.h"
#include "scenes/com_scene/playlist_file_name_button.h"
#include "scenes/dialogs/dialog.h"
#include "scenes/global/app_context.h"
#include "scenes/global/global.h"
#include "scenes/dialogs/popup.h"
#include "scenes/recorder/record_playlist.h"
#include "tests/support/temp_dir.h"

namespace tavrin::app {
namespace {

// Opens the recordings list on a temporary directory and checks what it shows when that directory
// has vanished, and what back requests do while a question is up. SetUp creates the global context
// on the directory before the tree and its screens. Each test arranges the directory before
// open(), which switches to the screen and runs one frame. Time passes only through frames(), so a
// dialog needs enough of them to finish closing.
class PlaylistScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    create_global({dir.path(), "playlist-test-device"});
    os::install_services(os::make_headless_services([] {}));
    tree = std::make_unique<scene::SceneTree>();
    install_shell_objects(*tree);
    register_record_playlist_screen(*tree);
    tree->register_screen("scenes/guitar", [] { return std::make_unique<ui::Control>("guitar"); });
  }
  // The tree goes first, so its screens are destroyed while the global context still exists.
  void TearDown() override {
    tree.reset();
    reset_context();
  }
  // Gives null when the current scene is not the recordings list.
  RecordPlaylist* open() {
    tree->change_scene(RecordPlaylist::PATH);
    tree->flush();
    frames();
    return dynamic_cast<RecordPlaylist*>(tree->current_scene());
  }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) tree->frame(scene::SceneTree::TICK);
  }
  void back() {
    tree->handle_input(input::BackRequest{});
    frames();
  }

  test::TempDir dir;
  std::unique_ptr<scene::SceneTree> tree;
};

TEST_F(PlaylistScreenTest, AUserDataDirectoryThatCannotBeOpenedGivesTheNoticeAndAnEmptyList) {
  std::filesystem::remove_all(dir.path());
  RecordPlaylist* list = open();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(popup().last_text(), "An error occurred when trying to access the path.");
  EXPECT_TRUE(list->entries().empty());
  EXPECT_TRUE(list->find<ui::Label>("empty")->visible());
}

TEST_F(PlaylistScreenTest, BackFirstClosesTheDeleteQuestionThenLeaves) {
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // list is opened.
  std::ofstream(dir.path() / "take.wav") << "kept";
  RecordPlaylist* list = open();
  ASSERT_EQ(list->entries().size(), 1u);
  list->entries()[0]->set_pressed(true);  // selected: not a WAV, so it is not played
  EXPECT_EQ(list->current_file_path, (dir.path() / "take.wav").string());
  list->_on_btn_delete_pressed();
  frames(20);
  auto* dialog = list->find<ConfirmDialog>("dialog");
  ASSERT_NE(dialog, nullptr);
  // back() runs a single frame, so the dialog is still there to show Closing. After the thirty
  // frames its node is gone and the pointer must not be used.
  back();
  EXPECT_EQ(dialog->state(), ConfirmDialog::State::Closing);
  EXPECT_EQ(tree->current_scene_path(), RecordPlaylist::PATH);
  frames(30);
  EXPECT_EQ(list->find<ConfirmDialog>("dialog"), nullptr);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "take.wav"));
  back();
  EXPECT_EQ(tree->current_scene_path(), "scenes/guitar");
}

}  // namespace
}  // namespace tavrin::app
