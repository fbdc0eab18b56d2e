/*
 * Checks the two dialogs that just inform: the reusable help dialog and the one-off message
 * dialog. The help dialog lives in its screen permanently, is shown and hidden with new texts, and
 * locks the host through `is_gui_unlocked` while open. The message dialog is created for one
 * message, blocks touches to the screen below and is gone after OK.
 */
#include "scenes/dialogs/help_dialog.h"
#include "scenes/dialogs/msg_dialog.h"
#include "tests/scenes/dialogs/dialogs_fixture.h"

namespace tavrin::test {
namespace {

// The dialog is owned by the tree as a child, and the pointer just reaches it. Naming it "dialog"
// fixes the path; its inner panel has the same name, hence `help/dialog/dialog/title`.
class HelpHost final : public ui::Control, public app::HelpDialogHost {
 public:
  HelpHost() : ui::Control("help", render::FRAME) {
    dialog = add<app::HelpDialog>();
    dialog->set_name("dialog");
  }
  app::HelpDialog* dialog;
};

TEST_F(DialogsTest, TheHelpDialogLocksItsScreenWhileOpen) {
  tree->register_screen("scenes/help", [] { return std::make_unique<HelpHost>(); });
  open("scenes/help");
  auto* host = dynamic_cast<HelpHost*>(tree->current_scene());
  // Starts unlocked, so the false after `show_dialog` can only come from the dialog.
  host->is_gui_unlocked = true;
  EXPECT_FALSE(host->dialog->is_visible_in_tree()) << "closed until asked";

  host->dialog->show_dialog("Loop Player", "Play your saved loop");
  EXPECT_FALSE(host->is_gui_unlocked);
  frames(20);
  EXPECT_EQ(node<ui::Label>("help/dialog/dialog/title")->text(), "Loop Player");
  EXPECT_EQ(node<ui::Label>("help/dialog/dialog/teks")->text(), "Play your saved loop");
  EXPECT_TRUE(node<ui::Label>("help/dialog/dialog/teks")->is_visible_in_tree());

  tap("help/dialog/dialog/bt_exit");
  // The screen unlocks at once, while the dialog may still be visible and closing.
  EXPECT_TRUE(host->is_gui_unlocked);
  seconds_until([&] { return !host->dialog->is_visible_in_tree(); }, 1.0);
  EXPECT_FALSE(host->dialog->is_visible_in_tree());

  // Open again with another topic: the texts are the new ones.
  host->dialog->show_dialog("Recording",
                            "Record your music and you can save it as loop or wav file.");
  frames(20);
  EXPECT_FALSE(host->is_gui_unlocked);
  EXPECT_EQ(node<ui::Label>("help/dialog/dialog/title")->text(), "Recording");
  // Closing by code has to unlock the screen just as the button does.
  host->dialog->hide_dialog();
  EXPECT_TRUE(host->is_gui_unlocked);
}

TEST_F(DialogsTest, TheMessageDialogShowsItsTextsAndClosesOnOk) {
  open("scenes/guitar");
  auto* screen = tree->current_scene();
  tree->add_child_deferred(
      screen, std::make_unique<app::MsgDialog>("!! MultiTouch issue (Chord)",
                                               "Please turn off 3-Finger Screenshot option."));
  frames(20);
  scene::NodeHandle<app::MsgDialog> dialog(node<app::MsgDialog>("msg_dialog"));
  ASSERT_TRUE(dialog);
  EXPECT_EQ(node<ui::Label>("msg_dialog/dialog/title")->text(), "!! MultiTouch issue (Chord)");
  EXPECT_EQ(node<ui::Label>("msg_dialog/dialog/teks")->text(),
            "Please turn off 3-Finger Screenshot option.");

  tap("probe");
  EXPECT_EQ(playing()->probe_presses, 0) << "the message covers the screen until acknowledged";
  tap("msg_dialog/dialog/btn_ok");
  EXPECT_FALSE(dialog);
  tap("probe");
  EXPECT_EQ(playing()->probe_presses, 1);
}

}  // namespace
}  // namespace tavrin::test
