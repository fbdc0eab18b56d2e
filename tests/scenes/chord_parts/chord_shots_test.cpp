// The chord screens drawn offscreen and saved under chord_shots/ for a look: the browser at its
// start and on a key with five positions, the builder with a chord on its board, the user list.

#include "platform/ui/line_edit.h"
#include "platform/ui/theme.h"
#include "scenes/chord_parts/chord_builder.h"
#include "scenes/chord_parts/custom_chords_builder.h"
#include "scenes/chord_parts/option_button.h"
#include "scenes/chord_parts/user_custom_chord_list.h"
#include "scenes/chord_parts/visual_chord.h"
#include "tests/scenes/chord_parts/chord_screens_fixture.h"

namespace tavrin::test {
namespace {

class ChordShotsTest : public ChordScreensTest {
 protected:
  void SetUp() override {
    ChordScreensTest::SetUp();
    frame = std::make_unique<render::OffscreenFrame>(font());
    ASSERT_TRUE(frame->ok());
    std::filesystem::create_directories("chord_shots");
  }
  void shot(const char* name) {
    frames(2);
    tree->draw(frame->begin_frame());
    frame->end_frame();
    std::string error;
    EXPECT_TRUE(frame->save_png(std::string("chord_shots/") + name + ".png", &error)) << error;
  }
  render::Color at(Vec2 p) const { return frame->pixel(int(p.x), int(p.y)); }

  std::unique_ptr<render::OffscreenFrame> frame;
};

TEST_F(ChordShotsTest, TheBrowserOnCMajorAndOnAPressedKey) {
  auto* browser = open<app::ChordBuilder>(app::ChordBuilder::PATH);
  shot("browser_c_major");
  auto* e = browser->find<app::ChordOptionButton>("keys/container/E");
  tap(e);
  auto* m7 = browser->find<ui::Control>("suffixes/container/m7");
  scroll_into_view(browser->find<ui::Control>("suffixes"), m7);
  tap(m7);
  shot("browser_e_m7");
  // The pressed key is lit in the accent colour; the diagrams sit on their cards.
  EXPECT_LT(colour_distance(at(e->frame_rect().center() + Vec2{40, 30}), ui::theme::ACCENT), 30);
  const Vec2 card = browser->diagrams()[0]->to_frame({115, 256});
  EXPECT_LT(colour_distance(at(card), app::chord_ink::CARD), 20);
}

TEST_F(ChordShotsTest, TheBuilderWithAChordOnItsBoard) {
  auto* builder = open<app::CustomChordsBuilder>(app::CustomChordsBuilder::PATH);
  // An A minor shape: string 6 not played, 5 open, 4 and 3 on row 2, 2 on row 1, 1 open.
  for (int k : {8, 8, 8, 8, 8, 9, 9, 10, 10, 10, 5, 6, 6, 6, 6, 6})
    tap(builder->find<ui::Control>("board/btn_black_hole" + std::to_string(k)));
  builder->find<ui::LineEdit>("chord_name")->replace_text_by_user("Am_open");
  shot("builder");
  const Vec2 dot = builder->find<ui::Control>("board/black_hole2/4")->frame_rect().center();
  EXPECT_LT(colour_distance(at(dot + Vec2{24, 0}), app::chord_ink::DOT), 30);
}

TEST_F(ChordShotsTest, TheUserList) {
  user_chords()["Am_open"] = chord_value({-1, 0, 2, 2, 1, 0}, {0, 0, 2, 3, 1, 0});
  user_chords()["Power A5"] = chord_value({-1, 1, 3, 3, -1, -1}, {0, 1, 3, 4, 0, 0}, 5);
  user_chords()["Gminor"] = chord_value({1, 3, 3, 1, 1, 1}, {1, 3, 4, 1, 1, 1}, 3);
  auto* list = open<app::UserCustomChordList>(app::UserCustomChordList::PATH);
  shot("user_list");
  tap(list->find<ui::Control>("btn_delete"));
  shot("user_list_delete");
}

}  // namespace
}  // namespace tavrin::test
