// Nothing of the chord pad lies over a block's strings: with one to eight blocks, during a take
// (its timer showing in the bar) and in delete mode, where the blocks still sound.

#include "scenes/recorder/recorder.h"
#include "tests/scenes/chord_pad/chord_pad_fixture.h"
#include "tests/scenes/playable_cells.h"

namespace tavrin::test {
namespace {

TEST_F(ChordPadTest, NoControlLiesOverAStringWithAnyNumberOfBlocks) {
  for (int n : {1, 4, 8}) {
    SCOPED_TRACE(std::to_string(n) + " blocks");
    store_pad_of(n);
    open_pad();
    ASSERT_EQ(visible_cells(tree->root()).size(), size_t(6 * n));
    for (const std::string& fault : controls_over_cells(*tree)) ADD_FAILURE() << fault;

    tap("buttons/btn_record");
    play_for(app::Recorder::COUNT_IN_SECONDS + 0.2);
    ASSERT_TRUE(pad()->recorder().is_recording);
    ASSERT_TRUE(node<ui::Control>("record_popup/rec_timer/badge")->is_visible_in_tree());
    EXPECT_FALSE(node<ui::Control>("buttons/btn_change_sound")->is_visible_in_tree())
        << "the timer takes the sound button's place";
    for (const std::string& fault : controls_over_cells(*tree)) ADD_FAILURE() << "take: " << fault;
    tap("buttons/btn_record");
    play_for(0.5);
    tap("record_popup/popup/rec_discard");
    play_for(0.5);
    EXPECT_TRUE(node<ui::Control>("buttons/btn_change_sound")->is_visible_in_tree());

    tap("buttons/btn_menu_edit");
    tap("buttons/btn_edit_chord");
    ASSERT_TRUE(node<ui::Control>("chords/chord_block_0/btn_delete_chord")->is_visible_in_tree());
    for (const std::string& fault : controls_over_cells(*tree))
      ADD_FAILURE() << "delete mode: " << fault;
    tap("buttons/btn_menu_edit");
  }
}

}  // namespace
}  // namespace tavrin::test
