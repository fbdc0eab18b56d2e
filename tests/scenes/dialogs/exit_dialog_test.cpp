/*
 * Walks the exit dialog through its life over a playing screen: opened by the back request, left
 * by cancel, share, exit or a change of guitar type. Three pieces of shared state are followed
 * throughout: the global `app_mode`, the screen's `exit_dialog_is_added` flag and the guitar type
 * stored on disk. A new type is saved first, then the app passes through the bridge screen and
 * back to a fresh playing screen. The fixture's `screens` list records that route, so it is
 * cleared before the step under test.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "scenes/dialogs/exit_dialog.h"
#include "scenes/dialogs/popup.h"
#include "scenes/dialogs/share.h"
#include "tests/scenes/dialogs/dialogs_fixture.h"

namespace tavrin::test {
namespace {

using app::Global;

class ExitDialogTest : public DialogsTest {
 protected:
  // Opening the guitar screen is itself recorded, so the list is emptied to leave just the changes
  // a test causes.
  void SetUp() override {
    DialogsTest::SetUp();
    open("scenes/guitar");
    screens.clear();
  }

  // The back request on the playing screen, then the dialog's show animation.
  scene::NodeHandle<app::ExitDialog> open_dialog() {
    // `back` delivers the request and runs one frame, which puts the dialog in the tree; the next
    // 20 let it finish appearing. The handle is empty if no dialog opened.
    back();
    frames(20);
    return scene::NodeHandle<app::ExitDialog>(node<app::ExitDialog>("exit_dialog"));
  }

  // A missing icon counts as not shown, so a wrong path fails where the mark is expected.
  bool check_shown(std::string_view button) {
    auto* icon =
        node<ui::Control>("exit_dialog/dialog/guitar_mode/" + std::string(button) + "/icon");
    return icon && icon->visible();
  }
};

TEST_F(ExitDialogTest, OpensOverThePlayingScreenAndFreezesTheNeck) {
  auto dialog = open_dialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->parent(), tree->current_scene());
  EXPECT_TRUE(playing()->exit_dialog_is_added);
  EXPECT_EQ(app::global().app_mode, Global::FREEZE_MODE);

  // A touch outside the panel lands on the dialog's backdrop, not on the screen.
  tap("probe");
  EXPECT_EQ(playing()->probe_presses, 0);
}

TEST_F(ExitDialogTest, TheCheckMarkShowsTheStoredGuitarType) {
  const std::vector<std::pair<int, std::string>> cases = {
      {Global::GITAR_LISTRIK, "elektrik_mode"},
      {Global::GITAR_AKUSTIK, "akustik_mode"},
      {Global::GITAR_FINGERSTYLE, "fingerstyle_mode"},
  };
  for (const auto& [type, button] : cases) {
    SCOPED_TRACE(button);
    // Stored before the dialog opens, because the mark has to reflect what was saved by then.
    store_guitar_type(type);
    auto dialog = open_dialog();
    ASSERT_TRUE(dialog);
    // Looks at all three buttons, so a mark left on a second one fails as well as a missing one.
    for (const auto& [other_type, other] : cases) EXPECT_EQ(check_shown(other), other == button);
    tap("exit_dialog/dialog/bt_cancel");
    // Gives the dialog time to go, as a back request while one is up opens no other.
    frames();
  }
}

TEST_F(ExitDialogTest, TheStoredTypesButtonDoesNothing) {
  store_guitar_type(Global::GITAR_FINGERSTYLE);
  auto dialog = open_dialog();
  tap("exit_dialog/dialog/guitar_mode/fingerstyle_mode");
  frames(10);
  EXPECT_TRUE(dialog);
  EXPECT_TRUE(screens.empty());
  EXPECT_EQ(stored_guitar_type(), Global::GITAR_FINGERSTYLE);
  EXPECT_EQ(app::global().app_mode, Global::FREEZE_MODE);
}

TEST_F(ExitDialogTest, AnotherTypeIsStoredAndTheAppComesBackThroughTheBridge) {
  const std::vector<std::pair<int, std::string>> cases = {
      {Global::GITAR_AKUSTIK, "akustik_mode"},
      {Global::GITAR_FINGERSTYLE, "fingerstyle_mode"},
      {Global::GITAR_LISTRIK, "elektrik_mode"},
  };
  // The order matters: a button for the type already stored does nothing, so each case must differ
  // from the one before. A new directory starts with `GITAR_LISTRIK`, which is why that type comes
  // last.
  for (const auto& [type, button] : cases) {
    SCOPED_TRACE(button);
    screens.clear();
    auto dialog = open_dialog();
    ASSERT_TRUE(dialog);
    tap("exit_dialog/dialog/guitar_mode/" + button);
    frames(3);

    EXPECT_EQ(screens, (std::vector<std::string>{"scenes/bridge", "scenes/guitar"}));
    EXPECT_FALSE(dialog) << "the dialog went with the old screen";
    // The old screen is destroyed by now, so its flag is read from the static copy it wrote in
    // `_exit_tree`.
    EXPECT_FALSE(TestPlayingScreen::flag_when_leaving);
    EXPECT_EQ(stored_guitar_type(), type) << "stored in the file, not only in memory";
    EXPECT_FALSE(playing()->exit_dialog_is_added);
  }
}

TEST_F(ExitDialogTest, ATypeThatCannotBeSavedKeepsTheDialogAndSaysSo) {
  auto dialog = open_dialog();
  // The settings file's place is taken by a folder: nothing can be written there.
  auto file = dir.path() / "qolmex2.bin";
  std::filesystem::remove(file);
  // The inner folder keeps the outer one from being empty, so neither a plain remove nor a rename
  // can put a file in its place.
  std::filesystem::create_directories(file / "taken");

  tap("exit_dialog/dialog/guitar_mode/akustik_mode");
  frames(3);
  EXPECT_TRUE(dialog);
  EXPECT_TRUE(screens.empty());
  // The value in memory must match what is on disk, so a failed save leaves the old type there
  // too.
  EXPECT_EQ(app::global().appdata["settings"]["app_mode"].as_int(), Global::GITAR_LISTRIK);
  EXPECT_EQ(node<ui::Label>("/root/popup/text")->text(), "Could not save the guitar type");
  EXPECT_NE(app::popup().state(), app::Popup::State::Idle);
}

TEST_F(ExitDialogTest, TheBridgeShowsItsCardForOneFrame) {
  open_dialog();
  tap("exit_dialog/dialog/guitar_mode/akustik_mode");  // the press, then the end of its frame
  ASSERT_EQ(tree->current_scene_path(), "scenes/bridge");
  auto* card = node<ui::Label>("bridge/card/text");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->text(), "Switching guitar...");
  EXPECT_TRUE(card->is_visible_in_tree());
  // One more frame ends the bridge, which makes up the three frames the other tests allow for the
  // round trip.
  frames();
  EXPECT_EQ(tree->current_scene_path(), "scenes/guitar");
}

TEST_F(ExitDialogTest, WithoutAGuitarScreenTheBridgeReturnsWhereTheChangeWasMade) {
  // An app that plays on a stand-in screen until the guitar screen exists.
  tree = std::make_unique<scene::SceneTree>();
  // Screens and shell objects belong to a tree, so the new one needs them again. The global
  // settings and the temporary directory carry over.
  app::install_shell_objects(*tree);
  app::register_shell_screens(*tree);
  // `scenes/guitar` is left unregistered on purpose, so the bridge has to fall back to the screen
  // it came from.
  tree->register_screen("scenes/start_screen",
                        [] { return std::make_unique<TestPlayingScreen>(); });
  tree->on_screen_changed = [this](const std::string& path) { screens.push_back(path); };
  open("scenes/start_screen");
  screens.clear();

  open_dialog();
  tap("exit_dialog/dialog/guitar_mode/fingerstyle_mode");
  frames(3);
  EXPECT_EQ(screens, (std::vector<std::string>{"scenes/bridge", "scenes/start_screen"}));
  EXPECT_EQ(stored_guitar_type(), Global::GITAR_FINGERSTYLE);
}

TEST_F(ExitDialogTest, CancelReturnsToPlayingAndALaterBackOpensANewDialog) {
  // Both requests arrive before any frame has run, so the check for an existing dialog can't
  // depend on a frame having passed.
  tree->handle_input(input::BackRequest{});
  tree->handle_input(input::BackRequest{});  // twice within one frame
  frames(20);
  scene::NodeHandle<app::ExitDialog> dialog(node<app::ExitDialog>("exit_dialog"));
  back();  // and again while the dialog is up
  frames();
  EXPECT_EQ(count<app::ExitDialog>(), 1);

  tap("exit_dialog/dialog/bt_cancel");
  frames();
  EXPECT_FALSE(dialog);
  EXPECT_EQ(app::global().app_mode, Global::SOLO_MODE);
  EXPECT_FALSE(playing()->exit_dialog_is_added);
  tap("probe");
  EXPECT_EQ(playing()->probe_presses, 1) << "the screen takes touches again";

  // Shows that closing reset the flag: if it were still set, this back request would be taken for
  // a repeat.
  auto again = open_dialog();
  EXPECT_TRUE(again);
  EXPECT_EQ(count<app::ExitDialog>(), 1);
  EXPECT_EQ(app::global().app_mode, Global::FREEZE_MODE);
}

TEST_F(ExitDialogTest, ShareSendsTheRecommendationAndReturnsToPlaying) {
  auto dialog = open_dialog();
  tap("exit_dialog/dialog/bt_share");
  frames();
  EXPECT_FALSE(dialog);
  EXPECT_EQ(app::global().app_mode, Global::SOLO_MODE);
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].title, "Tavrin");
  EXPECT_EQ(shared[0].subject, "Tavrin");
  EXPECT_EQ(shared[0].text,
            std::string("I found this Tavrin App that I feel like play on real guitar. Get it on "
                        "Google Play: ") +
                TAVRIN_STORE_URL);
}

// The headless services count the quit request instead of ending the process, so the test can
// carry on and read `quits`.
TEST_F(ExitDialogTest, ExitQuitsTheApp) {
  open_dialog();
  EXPECT_EQ(quits, 0);
  tap("exit_dialog/dialog/bt_exit");
  EXPECT_EQ(quits, 1);
}

// Two of the ways go through the dialog's own buttons and two don't, so the flag has to be cleared
// as the dialog leaves the tree and not just in a button handler.
TEST_F(ExitDialogTest, TheFlagClearsWhenTheDialogLeavesForAnyReason) {
  struct Case {
    std::string why;
    std::function<void(DialogsTest&)> leave;
  };
  const std::vector<Case> cases = {
      {"cancel", [](DialogsTest& t) { t.tap("exit_dialog/dialog/bt_cancel"); }},
      {"share", [](DialogsTest& t) { t.tap("exit_dialog/dialog/bt_share"); }},
      {"removed by code", [](DialogsTest& t) { t.node("exit_dialog")->queue_free(); }},
      {"screen changed", [](DialogsTest& t) { t.tree->change_scene("scenes/setting"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    open("scenes/guitar");
    // Set after `open`, since a guitar screen replaced there writes the flag on its way out.
    // Starting from true, a false at the end must come from this round.
    TestPlayingScreen::flag_when_leaving = true;
    auto dialog = open_dialog();
    ASSERT_TRUE(playing()->exit_dialog_is_added);
    c.leave(*this);
    frames(2);
    EXPECT_FALSE(dialog);
    // `playing()` is null once the settings screen is current; the flag is then read from what the
    // old screen left behind.
    if (playing())
      EXPECT_FALSE(playing()->exit_dialog_is_added);
    else
      EXPECT_FALSE(TestPlayingScreen::flag_when_leaving);
  }
}

TEST_F(ExitDialogTest, WorksWithoutARegisteredPlayingScreen) {
  // The settings screen is a plain control, and the guitar screen cleared its registration on
  // leaving. The dialog is added directly and must still freeze and restore the mode.
  open("scenes/setting");
  auto* screen = tree->current_scene();
  scene::NodeHandle<app::ExitDialog> dialog(screen->add<app::ExitDialog>());
  frames(20);
  EXPECT_EQ(app::global().app_mode, Global::FREEZE_MODE);
  tap("exit_dialog/dialog/bt_cancel");
  frames();
  EXPECT_FALSE(dialog);
  EXPECT_EQ(app::global().app_mode, Global::SOLO_MODE);
}

}  // namespace
}  // namespace tavrin::test
