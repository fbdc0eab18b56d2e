// Recording on the pad: its record button starts and stops a take, the bar is disabled while a
// take is set up, runs and waits to be saved; a take saved by name and as the loop.

#include <filesystem>

#include "platform/audio/format/wav.h"
#include "platform/ui/line_edit.h"
#include "scenes/recorder/recorder.h"
#include "tests/scenes/chord_pad/chord_pad_fixture.h"

namespace tavrin::test {
namespace {

using app::Global;
using app::Recorder;

class PadRecorderTest : public ChordPadTest {
 protected:
  bool disabled(const char* name) {
    return node<ui::Control>(std::string("buttons/") + name)->disabled();
  }
  // A take with a strum of the first block in it; ends with the save popup up.
  void record_a_strum() {
    play_for(0.3);
    tap("buttons/btn_record");
    EXPECT_TRUE(disabled("btn_record"));
    EXPECT_TRUE(disabled("btn_menu_edit"));
    play_for(Recorder::COUNT_IN_SECONDS + 0.1);
    ASSERT_TRUE(pad()->recorder().is_recording);
    EXPECT_FALSE(disabled("btn_record"));
    EXPECT_TRUE(disabled("btn_change_sound"));
    EXPECT_TRUE(node<ui::Control>("buttons/btn_record/icon_stop_rec")->visible());
    down(0, string_point(0, 6));
    for (int s = 5; s >= 1; --s) {
      move(0, string_point(0, s));
      play_for(1.0 / 60);
    }
    up(0);
    play_for(1.0);
    tap("buttons/btn_record");
    EXPECT_FALSE(pad()->recorder().is_recording);
    EXPECT_EQ(g().app_mode, Global::FREEZE_MODE);
    EXPECT_TRUE(disabled("btn_record"));
    EXPECT_TRUE(disabled("btn_setting"));
    EXPECT_FALSE(node<ui::Control>("buttons/btn_record/icon_stop_rec")->visible());
    play_for(0.3);
    EXPECT_TRUE(pad()->recorder().save_popup_visible());
  }
};

TEST_F(PadRecorderTest, ATakeIsSavedByNameAndAnotherAsTheLoop) {
  store_pad({{"Gmajor_1", chord_record(G_MAJOR, 1)}});
  open_pad();
  EXPECT_EQ(node<ui::Control>("buttons/looper"), nullptr);  // the pad has no looper
  record_a_strum();
  node<ui::LineEdit>("record_popup/popup/rec_name")->replace_text_by_user("strum");
  tap("record_popup/popup/rec_save");
  EXPECT_EQ(notice(), Recorder::NOTICE_SAVED);
  EXPECT_EQ(g().app_mode, Global::SOLO_MODE);
  EXPECT_FALSE(disabled("btn_menu_edit"));
  std::string error;
  auto take = audio::read_wav(dir.path() / "strum.wav", &error);
  ASSERT_TRUE(take) << error;
  EXPECT_GT(take->frames(), 44100u);
  // The strum is in the take: loud well above silence.
  std::vector<float> left;
  for (size_t i = 0; i < take->frames(); ++i) left.push_back(float(take->samples[2 * i]) / 32768);
  EXPECT_GT(rms_dbfs(left), -40.0);

  record_a_strum();
  tap("record_popup/popup/rec_save_loop");
  EXPECT_EQ(notice(), Recorder::NOTICE_LOOP_SAVED);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / Recorder::LOOP_FILE));
  EXPECT_FALSE(disabled("btn_record"));
  EXPECT_FALSE(pad()->recorder().looper_is_playing);
}

}  // namespace
}  // namespace tavrin::test
