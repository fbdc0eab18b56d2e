/*
 * Checks that the delete question calls its requester back at most once, and not after a cancel.
 * The kind of deletion travels in the global `dialog_delete_request`, while the dialog's `node`
 * says whom to call. The fixture's screen is itself the requester and counts the calls it gets.
 * Tests open a dialog through `ask`, tap its buttons and watch a node handle to see whether the
 * dialog has gone.
 */
#include <string>
#include <vector>

#include "scenes/dialogs/dialog.h"
#include "tests/scenes/dialogs/dialogs_fixture.h"

namespace tavrin::test {
namespace {

// A list screen that asks for deletions, as the recordings list and a preset row do.
class Requester final : public ui::Control,
                        public app::RecordingFileRequester,
                        public app::EffectRequester {
 public:
  // The name is the first part of the node path, and the full-frame size makes it a screen like
  // the others.
  Requester() : ui::Control("requester", render::FRAME) {}
  void delete_recording_file(const std::string& path) override {
    deleted_files.push_back(path);
    current_file_path.clear();  // the list forgets its selection as it rebuilds
  }
  void erase_effect() override { ++erased_effects; }
  std::vector<std::string> deleted_files;
  int erased_effects = 0;
};

// Keeps a raw pointer to the current screen, which the tree owns. It stays valid because these
// tests don't change the screen after `SetUp`.
class ConfirmDialogTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    tree->register_screen("scenes/requester", [] { return std::make_unique<Requester>(); });
    open("scenes/requester");
    requester = dynamic_cast<Requester*>(tree->current_scene());
    requester->current_file_path = (dir.path() / "take one.wav").string();
  }

  // The dialog becomes a child of the requester either way; `with_requester` decides just whether
  // it has anyone to call back. The raw pointer is taken before the move and stays good as long as
  // the tree keeps the dialog.
  app::ConfirmDialog* ask(std::string request, bool with_requester = true) {
    app::global().dialog_delete_request = std::move(request);
    auto d = std::make_unique<app::ConfirmDialog>();
    if (with_requester) d->node = requester;
    d->teks = "Are you sure want to delete take one.wav ?";
    auto* raw = d.get();
    requester->add_child(std::move(d));
    frames(30);  // fully shown
    return raw;
  }

  Requester* requester = nullptr;
};

TEST_F(ConfirmDialogTest, ShowsTheQuestionOfTheRequester) {
  ask("rec_file");
  auto* text = node<ui::Label>("dialog/dlg/text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "Are you sure want to delete take one.wav ?");
}

// A dialog closes on confirm when both the request is known and a requester is set. An unknown or
// empty request, or a missing requester, calls nothing and leaves the dialog up.
TEST_F(ConfirmDialogTest, ConfirmCallsBackWhatTheRequestNames) {
  struct Case {
    std::string request;
    bool with_requester;
    std::vector<std::string> files;
    int effects;
    bool dialog_stays;
  };
  const std::string selected = (dir.path() / "take one.wav").string();
  const std::vector<Case> cases = {
      {"rec_file", true, {selected}, 0, false},
      {"effect", true, {}, 1, false},
      {"chords", true, {}, 0, true},
      {"", true, {}, 0, true},
      {"rec_file", false, {}, 0, true},
      {"effect", false, {}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("request \"" + c.request + "\"" + (c.with_requester ? "" : " without requester"));
    requester->deleted_files.clear();
    requester->erased_effects = 0;
    // Set again each round, since a deletion clears the selection and the next file request would
    // otherwise pass an empty path.
    requester->current_file_path = selected;
    scene::NodeHandle<app::ConfirmDialog> dialog(ask(c.request, c.with_requester));

    tap("dialog/dlg/btn_delete");
    frames();
    EXPECT_EQ(requester->deleted_files, c.files);
    EXPECT_EQ(requester->erased_effects, c.effects);
    EXPECT_EQ(bool(dialog), c.dialog_stays);

    if (dialog) {  // cancel still closes a dialog that ignored the confirmation
      tap("dialog/dlg/btn_cancel");
      seconds_until([&] { return !dialog; });
      EXPECT_FALSE(dialog);
    }
  }
}

// Covers both ways of cancelling with both kinds of request. The close animation leaves a stretch
// in which the dialog still exists and could be confirmed.
TEST_F(ConfirmDialogTest, CancelThenDeleteDuringCloseDeletesNothing) {
  for (const std::string cancel_button : {"btn_cancel", "Button"}) {
    SCOPED_TRACE(cancel_button);
    for (const std::string request : {"rec_file", "effect"}) {
      requester->deleted_files.clear();
      requester->erased_effects = 0;
      scene::NodeHandle<app::ConfirmDialog> dialog(ask(request));

      tap("dialog/dlg/" + cancel_button);
      ASSERT_TRUE(dialog) << "the dialog plays its close animation first";
      EXPECT_TRUE(node<ui::Button>("dialog/dlg/btn_delete")->disabled());
      EXPECT_TRUE(node<ui::Button>("dialog/dlg/btn_cancel")->disabled());
      tap("dialog/dlg/btn_delete");
      dialog->_on_btn_delete_pressed();  // not even a call that bypasses the disabled button

      double closing = seconds_until([&] { return !dialog; });
      EXPECT_FALSE(dialog);
      // The lower bound shows that the close is animated rather than immediate, the upper one that
      // it doesn't hang.
      EXPECT_GT(closing, 0.05);
      EXPECT_LT(closing, 0.5);
      EXPECT_TRUE(requester->deleted_files.empty());
      EXPECT_EQ(requester->erased_effects, 0);
    }
  }
}

TEST_F(ConfirmDialogTest, TwoConfirmationsInOneFrameDeleteOnce) {
  scene::NodeHandle<app::ConfirmDialog> dialog(ask("rec_file"));
  // No frame runs between the two calls, so the dialog is still there for the second one and has
  // to ignore it itself.
  dialog->_on_btn_delete_pressed();
  dialog->_on_btn_delete_pressed();
  frames();
  EXPECT_EQ(requester->deleted_files.size(), 1u);
  EXPECT_FALSE(dialog);
}

TEST_F(ConfirmDialogTest, ARequesterGoneBeforeTheAnswerIsNotCalled) {
  // The row is a separate child, so it can be freed while the outer requester, which is the
  // dialog's parent, keeps the dialog alive.
  auto* row = requester->add<Requester>();
  app::global().dialog_delete_request = "effect";
  auto d = std::make_unique<app::ConfirmDialog>();
  d->node = row;
  // The handle has to be made before the move, which leaves `d` null.
  scene::NodeHandle<app::ConfirmDialog> dialog(d.get());
  requester->add_child(std::move(d));
  frames(30);
  row->queue_free();
  frames();
  tap("dialog/dlg/btn_delete");
  EXPECT_TRUE(dialog) << "nothing to call back: the dialog stays for a cancel";
}

}  // namespace
}  // namespace tavrin::test
