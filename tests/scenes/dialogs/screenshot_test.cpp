/*
 * Puts the app's dialogs on screen one at a time, draws each into an offscreen frame and saves it
 * as a PNG for a person to look at. The fixture pairs the scene tree of its base class with one
 * frame, and drawing has to come before a pixel is read or a picture saved. The first test asserts
 * little beyond each save succeeding; the second compares one pixel before and after a notice
 * appears over a dialog.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/offscreen.h"
#include "platform/ui/theme.h"
#include "scenes/dialogs/dialog.h"
#include "scenes/dialogs/help_dialog.h"
#include "scenes/dialogs/msg_dialog.h"
#include "scenes/dialogs/popup.h"
#include "tests/scenes/dialogs/dialogs_fixture.h"
#include "tests/scenes/offscreen_shots.h"

namespace tavrin::test {
namespace {

// Each dialog drawn into the offscreen frame, saved under dialog_shots/ for a look.
class DialogShotsTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    frame = std::make_unique<render::OffscreenFrame>(shot_font());
    ASSERT_TRUE(frame->ok());
    std::filesystem::create_directories("dialog_shots");
  }
  void TearDown() override {
    frame.reset();
    DialogsTest::TearDown();
  }

  void draw() {
    tree->draw(frame->begin_frame());
    frame->end_frame();
  }
  // Draws afresh before saving, so the picture has the tree as it stands now; the caller must run
  // enough frames first for a dialog to settle.
  void shot(const std::string& name) {
    draw();
    std::string error;
    EXPECT_TRUE(frame->save_png("dialog_shots/" + name + ".png", &error)) << error;
  }

  std::unique_ptr<render::OffscreenFrame> frame;
};

TEST_F(DialogShotsTest, EveryDialogDrawsOverItsScreen) {
  open("scenes/guitar");
  back();
  frames(30);
  shot("exit_dialog");

  tap("exit_dialog/dialog/bt_cancel");
  auto d = std::make_unique<app::ConfirmDialog>();
  d->teks = "Are you sure want to delete My Recording 3.wav ?";
  tree->current_scene()->add_child(std::move(d));
  frames(30);
  shot("confirm_dialog");
  // Queued for removal so that this dialog is not left in the next picture.
  node("dialog")->queue_free();

  tree->current_scene()->add_child(std::make_unique<app::MsgDialog>(
      "!! MultiTouch issue (Chord)",
      "In some new device (model) use 3-Finger gesture to take a screenshot. If your device have "
      "it, Please turn off 3-Finger Screenshot option. Find it on your device Settings -> Gesture "
      "or Motion."));
  frames(30);
  shot("msg_dialog");
  node("msg_dialog")->queue_free();

  auto* help = tree->current_scene()->add<app::HelpDialog>();
  help->show_dialog("Auto Strumming",
                    "Hold this button while playing to strum automatically, at the speed set on "
                    "the guide settings screen.");
  frames(30);
  shot("help_dialog");
  help->queue_free();
  frames();

  open("scenes/bridge");
  shot("bridge");
}

TEST_F(DialogShotsTest, ANoticeShowsAboveAnOpenDialog) {
  open("scenes/guitar");
  back();
  frames(30);
  const Vec2 probe{100, 925};  // inside the notice's card, over the dialog's panel
  // The pixel is read from the frame, not from the tree, so the dialog must be drawn once before
  // the notice exists.
  draw();
  render::Color without = frame->pixel(int(probe.x), int(probe.y));

  app::popup().show_popup("Preset saved as My Metal Tone");
  frames(30);
  shot("notice_over_exit_dialog");
  render::Color with = frame->pixel(int(probe.x), int(probe.y));
  // A changed pixel alone could be a tint over the panel; the next check also wants the card's own
  // colour there.
  EXPECT_GT(color_distance(with, without), 8);
  EXPECT_LT(color_distance(with, ui::theme::RAISED), 8) << "the notice's card is on top";
}

}  // namespace
}  // namespace tavrin::test
