/*
 * Checks the notice popup, which sits on the tree's root and so outlives screen changes. A notice
 * shows, stays for about two seconds and returns to `Idle` by itself; a later one takes its place
 * and restarts the time. Notices about documents wait in a queue and are shown when the popup is
 * free. Shown notices are also written to the trace, which the fixture sends to a temporary file
 * and reads back.
 */
#include <cstdio>
#include <string>

#include "platform/shell/trace.h"
#include "scenes/global/document_notices.h"
#include "scenes/dialogs/popup.h"
#include "tests/scenes/dialogs/dialogs_fixture.h"

namespace tavrin::test {
namespace {

class PopupTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    open("scenes/guitar");
    trace_file = std::tmpfile();
    shell::set_trace_output(trace_file);
    // Stamps the trace with the tree's time, so it follows the simulated frames and not the real
    // clock.
    shell::set_trace_clock([this] { return tree->time(); });
  }
  // The clock reads `tree` and the trace writes to the file, so both are detached before the file
  // is closed and the base class destroys the tree.
  void TearDown() override {
    shell::set_trace_output(nullptr);
    shell::set_trace_clock({});
    std::fclose(trace_file);
    DialogsTest::TearDown();
  }
  // Returns everything traced since `SetUp`, not just what is new. Flushing first brings in
  // buffered output, and reading to the end leaves the position where further writes append.
  std::string traced() {
    std::fflush(trace_file);
    std::rewind(trace_file);
    std::string out;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, trace_file)) out.append(buf, n);
    return out;
  }
  ui::Label* label() { return node<ui::Label>("popup/text"); }

  std::FILE* trace_file = nullptr;
};

TEST_F(PopupTest, ANoticeShowsAboveTheScreenAndGoesAwayByItself) {
  app::Popup& p = app::popup();
  ASSERT_EQ(&p, node<app::Popup>("/root/popup")) << "the popup lives on the root, not on a screen";
  p.show_popup("Saved");
  EXPECT_EQ(label()->text(), "Saved");
  EXPECT_TRUE(label()->is_visible_in_tree());

  // Measures the whole life of the notice, fades included, in simulated seconds.
  double up = seconds_until([&] { return p.state() == app::Popup::State::Idle; });
  EXPECT_FALSE(label()->is_visible_in_tree());
  EXPECT_GT(up, 1.5);
  EXPECT_LT(up, 2.5);
  EXPECT_NE(traced().find("notice Saved\n"), std::string::npos) << traced();
}

TEST_F(PopupTest, ASecondNoticeReplacesTheFirstAtOnce) {
  app::Popup& p = app::popup();
  p.show_popup("Changed to Metal");
  // Long enough for the first notice to be fully shown, so an opacity below 1 afterwards would
  // mean a new fade.
  frames(30);
  p.show_popup("Changed to Clean");
  EXPECT_EQ(label()->text(), "Changed to Clean");
  EXPECT_DOUBLE_EQ(label()->effective_opacity(), 1.0) << "the second notice does not fade in again";

  // The second notice gets its own full time: it is still up when the first would have gone.
  double up = seconds_until([&] { return p.state() == app::Popup::State::Idle; });
  EXPECT_GT(up, 1.5);
  EXPECT_LT(up, 2.5);
  // Waits for the popup to come back and expects the wait to run out: a timer left over from the
  // first notice would wake it within this second.
  seconds_until([&] { return p.state() != app::Popup::State::Idle; }, 1.0);
  EXPECT_EQ(p.state(), app::Popup::State::Idle) << "gone for good, not back for a second exit";
  std::string t = traced();
  EXPECT_NE(t.find("notice Changed to Metal\n"), std::string::npos) << t;
  EXPECT_NE(t.find("notice Changed to Clean\n"), std::string::npos) << t;
}

TEST_F(PopupTest, ShowingWithoutATextRepeatsTheLastAndHideTakesItAwayAtOnce) {
  app::Popup& p = app::popup();
  p.show_popup("No loop recorded yet");
  seconds_until([&] { return p.state() == app::Popup::State::Idle; });

  p.show_popup();
  EXPECT_EQ(label()->text(), "No loop recorded yet");
  EXPECT_NE(p.state(), app::Popup::State::Idle);
  frames(30);

  p.hide_popup();
  // Hiding still plays a short exit, so the state is `Hiding` first and `Idle` within half a
  // second, well below the 1.5 a notice normally lasts.
  EXPECT_EQ(p.state(), app::Popup::State::Hiding);
  double gone = seconds_until([&] { return p.state() == app::Popup::State::Idle; });
  EXPECT_LT(gone, 0.5);
}

TEST_F(PopupTest, QueuedDocumentNoticesShowOnceEachInTurnAndAWriteSaysHowItWent) {
  app::queue_document_notice(
      "Settings could not be read; a copy was kept as qolmex2.bin.unreadable");
  app::queue_document_notice(
      "Chord pad could not be read; a copy was kept as qolmexchrds.bin.unreadable");
  app::show_queued_document_notice();
  EXPECT_EQ(label()->text(),
            "Settings could not be read; a copy was kept as qolmex2.bin.unreadable");
  app::show_queued_document_notice();  // the first is still up: the second waits
  EXPECT_EQ(label()->text(),
            "Settings could not be read; a copy was kept as qolmex2.bin.unreadable");
  while (app::popup().state() != app::Popup::State::Idle) frames();
  app::show_queued_document_notice();
  EXPECT_EQ(label()->text(),
            "Chord pad could not be read; a copy was kept as qolmexchrds.bin.unreadable");
  // Each notice leaves the queue when it is shown, so nothing remains after the second.
  EXPECT_TRUE(app::take_queued_document_notices().empty());

  // A success shows the second argument as it is. A failure ignores it and joins the third and
  // fourth into "Could not save the take: No space left..."; the same text goes to stderr with the
  // program's name in front.
  app::show_write_outcome(true, "Recording saved", "the take", "");
  EXPECT_EQ(label()->text(), "Recording saved");
  // Capturing starts after the successful call, so the comparison covers the failure's output
  // alone.
  testing::internal::CaptureStderr();
  app::show_write_outcome(false, "Recording saved", "the take",
                          "No space left on device (while writing)");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tavrin: Could not save the take: No space left on device (while writing)\n");
  EXPECT_EQ(label()->text(), "Could not save the take: No space left on device (while writing)");
  const std::string trace = traced();
  EXPECT_NE(trace.find("notice Chord pad could not be read"), std::string::npos) << trace;
}

TEST_F(PopupTest, ANoticeTakesNoTouchFromTheScreenBelow) {
  app::popup().show_popup("Saved");
  frames(20);
  auto* probe = node<ui::Button>("probe");
  // Move the probe under the notice and tap it there.
  auto* c = node<ui::Control>("popup");
  // Subtracting half the size puts the two centres together: the probe is 200 by 150, so its
  // corner lies 100 left of and 75 above the notice's centre, and the tap lands on both.
  probe->position = c->frame_rect().center() - probe->size / 2;
  tap("probe");
  EXPECT_EQ(playing()->probe_presses, 1);
}

}  // namespace
}  // namespace tavrin::test
