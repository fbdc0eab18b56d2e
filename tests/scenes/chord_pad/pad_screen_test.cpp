// The pad's screen: its start, deleting a chord after the question, the eight-chord limit,
// arranging blocks, the steel and nylon sounds kept, the first-visit guide, the menus' screens and
// the back request.

#include <memory>

#include "platform/scene/timer.h"
#include "platform/ui/theme.h"
#include "platform/ui/toggle_button.h"
#include "scenes/chord_parts/chord_board.h"
#include "scenes/chord_parts/chord_tones.h"
#include "scenes/chord_parts/pad_guide.h"
#include "scenes/chord_parts/pad_menus.h"
#include "tests/scenes/chord_pad/chord_pad_fixture.h"

namespace tavrin::test {
namespace {

using app::ChordsGuitar;
using app::Global;
using app::PadGuide;
using app::PadMenus;

ui::ToggleButton* bar_toggle(ChordPadTest& t, const char* name) {
  return t.node<ui::ToggleButton>(std::string("buttons/") + name);
}

TEST_F(ChordPadTest, TheAcousticTypeStartsOnThePadBuiltFromTheDocument) {
  store([](Value& s) {
    s["app_mode"] = Global::GITAR_AKUSTIK;
    s["tunning"]["s6"] = "10";
  });
  g().app_mode = Global::FREEZE_MODE;
  tree->change_scene("scenes/guitar");
  tree->flush();
  frames(2);
  ASSERT_EQ(tree->current_scene_path(), ChordsGuitar::PATH);
  EXPECT_EQ(app::current_playing_screen_node(), pad());
  EXPECT_EQ(g().app_mode, Global::SOLO_MODE);
  // A new document's four chords stacked from the bottom, in its order read from the top down:
  // their numbers read 1 to 4 down the screen.
  ASSERT_EQ(pad()->blocks().size(), 4u);
  const char* names[] = {"C", "F", "Dm", "G"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(block(i)->find<ui::Label>("chord_name")->text(), names[i]);
    EXPECT_EQ(block(i)->find<ui::Label>("tap")->text(), std::to_string(i + 1));
    EXPECT_EQ(block(i)->center().x, 458);
    EXPECT_EQ(block(i)->center().y, 1242 - 184 * (3 - i));
    ASSERT_NE(node<app::TonePlayer>("chords/" + block(i)->name() + "/blocks/6"), nullptr);
  }
  EXPECT_GT(block(1)->frame_rect().y, block(0)->frame_rect().y);
  // Standard tuning for the pad, whatever the guitar screen's sixth string is tuned to.
  EXPECT_EQ(g().current_pitch_library["s6"]["os_st"].as_number(), 0.0);
  // Leaving clears the registration.
  tree->change_scene("scenes/guitar");
  store([](Value& s) { s["app_mode"] = Global::GITAR_LISTRIK; });
  tree->flush();
  frames();
}

TEST_F(ChordPadTest, DeletingTheSecondOfFourAsksFirstThenSavesAtOnceAndRenumbers) {
  store_pad({{"Cmajor_1", chord_record(C_MAJOR, 1)},
             {"Fmajor_1", chord_record({1, 3, 3, 2, 1, 1}, 1, "F")},
             {"Dminor_1", chord_record({-1, -1, 0, 2, 3, 1}, 1, "D", "minor")},
             {"Gmajor_1", chord_record(G_MAJOR, 1, "G")}});
  open_pad();
  tap("buttons/btn_menu_edit");
  tap("buttons/btn_edit_chord");
  EXPECT_TRUE(pad()->board().delete_mode);
  EXPECT_TRUE(block(1)->delete_button()->is_visible_in_tree());
  // Nothing goes before the question is answered; cancelled, everything stays.
  tap("chords/" + block(1)->name() + "/btn_delete_chord");
  frames(20);
  auto* question = node<app::ConfirmDialog>("dialog");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->find<ui::Label>("dlg/text")->text(), "Are you sure want to delete F ?");
  g().load_chordsdata();
  EXPECT_EQ(pad_keys().size(), 4u);
  // A strum over the question sounds nothing beneath it.
  down(2, string_point(1, 6, 0.5));
  move(2, string_point(1, 1, 0.5));
  frames();
  up(2);
  EXPECT_FALSE(string_of(1, 3)->is_sounding());
  // The back request answers no, and opens no exit dialog.
  tree->handle_input(input::BackRequest{});
  frames(30);
  EXPECT_EQ(node<scene::Node>("exit_dialog"), nullptr);
  EXPECT_EQ(node<scene::Node>("dialog"), nullptr);
  EXPECT_EQ(pad()->blocks().size(), 4u);
  tap("chords/" + block(1)->name() + "/btn_delete_chord");
  frames(20);
  tap("dialog/dlg/btn_delete");
  frames();
  g().load_chordsdata();  // what the file holds
  EXPECT_EQ(pad_keys(), (std::vector<std::string>{"Cmajor_1", "Dminor_1", "Gmajor_1"}));
  ASSERT_EQ(pad()->blocks().size(), 3u);
  EXPECT_EQ(block(1)->dict_key, "Dminor_1");
  EXPECT_EQ(block(1)->find<ui::Label>("tap")->text(), "2");
  EXPECT_EQ(block(1)->center().y, 1242 - 184);
  EXPECT_EQ(block(2)->find<ui::Label>("tap")->text(), "3");
  // Still in delete mode, where strings sound: the rebuilt blocks show their delete buttons.
  EXPECT_TRUE(block(0)->delete_button()->is_visible_in_tree());
  down(0, string_point(0, 1));
  frames();
  EXPECT_TRUE(string_of(0, 1)->is_sounding());
}

TEST_F(ChordPadTest, AddRefusesANinthChordAndOpensWithSeven) {
  for (int n : {8, 7}) {
    SCOPED_TRACE(n);
    store_pad_of(n);
    open_pad();
    app::popup().hide_popup();
    tap("buttons/btn_menu_edit");
    tap("buttons/btn_add_chord");
    auto* menu = node<ui::Control>("main_menu");
    if (n == 8) {
      EXPECT_EQ(notice(), PadMenus::NOTICE_BOARD_FULL);
      EXPECT_FALSE(bar_toggle(*this, "btn_add_chord")->pressed());
      EXPECT_FALSE(menu->visible());
    } else {
      EXPECT_TRUE(bar_toggle(*this, "btn_add_chord")->pressed());
      EXPECT_TRUE(menu->visible());
      // Neither screen is built in this app: the entries change nothing.
      tap("main_menu/add_standar_chord");
      tap("main_menu/add_user_chord");
      EXPECT_EQ(tree->current_scene_path(), ChordsGuitar::PATH);
    }
  }
}

TEST_F(ChordPadTest, TheMenusOpenTheirScreensByPath) {
  struct Case {
    const char* path;
    std::vector<const char*> taps;
  };
  for (const Case& c :
       {Case{PadMenus::CHORD_BUILDER_PATH,
             {"buttons/btn_menu_edit", "buttons/btn_add_chord", "main_menu/add_standar_chord"}},
        Case{PadMenus::USER_CHORD_LIST_PATH,
             {"buttons/btn_menu_edit", "buttons/btn_add_chord", "main_menu/add_user_chord"}},
        Case{PadMenus::SETTING_PATH, {"buttons/btn_setting"}}}) {
    SCOPED_TRACE(c.path);
    tree->register_screen(c.path, [] { return std::make_unique<ui::Control>("stand_in"); });
    open_pad();
    for (const char* t : c.taps) tap(t);
    EXPECT_EQ(tree->current_scene_path(), c.path);
    EXPECT_EQ(app::current_playing_screen(), nullptr);
  }
}

TEST_F(ChordPadTest, ArrangeTradesTwoBlocksInTheDocumentKeepsTheNumbersDownAndSilencesTheStrings) {
  store_pad_of(4);
  open_pad();
  const std::vector<std::string> order = pad_keys();
  const Vec2 first = block(0)->center(), third = block(2)->center();
  tap("buttons/btn_menu_edit");
  tap("buttons/btn_arrange_chord");
  EXPECT_TRUE(pad()->board().arrange_mode);
  EXPECT_EQ(g().app_mode, Global::FREEZE_MODE);
  frames(15);
  tap("chords/" + block(0)->name() + "/btn_swap");
  EXPECT_NEAR(block(0)->frame_rect().w / block(1)->frame_rect().w, 1.08, 1e-9);
  tap("chords/" + block(2)->name() + "/btn_swap");
  // The two traded places in the document, which is saved: the numbers still read 1 to 4 down.
  g().load_chordsdata();
  EXPECT_EQ(pad_keys(), (std::vector<std::string>{order[2], order[1], order[0], order[3]}));
  EXPECT_EQ(block(0)->dict_key, order[2]);
  EXPECT_EQ(block(0)->center(), first);
  EXPECT_EQ(block(2)->dict_key, order[0]);
  EXPECT_EQ(block(2)->center(), third);
  EXPECT_EQ(block(0)->scale.x, 1.0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(block(i)->find<ui::Label>("tap")->text(), std::to_string(i + 1));
    // Still arranging: every block rebuilt shows its swap button.
    EXPECT_TRUE(block(i)->swap_button()->is_visible_in_tree()) << i;
  }
  // The same block twice stays where it is.
  const Vec2 second = block(1)->center();
  tap("chords/" + block(1)->name() + "/btn_swap");
  tap("chords/" + block(1)->name() + "/btn_swap");
  EXPECT_EQ(block(1)->center(), second);
  EXPECT_EQ(block(1)->scale.x, 1.0);
  // Strings make no sound in arrange mode.
  string_of(3, 1)->play_sound();
  EXPECT_FALSE(string_of(3, 1)->is_sounding());
  tap("buttons/btn_arrange_chord");
  EXPECT_EQ(g().app_mode, Global::SOLO_MODE);
  // The next visit shows the arrangement.
  open_pad();
  EXPECT_EQ(block(0)->dict_key, order[2]);
  EXPECT_EQ(block(0)->center(), first);
}

TEST_F(ChordPadTest, TheStringsChosenAreKeptAcrossRebuildsAndVisitsAndMarkedInTheMenu) {
  store_pad_of(3);
  open_pad();
  auto* steel = node<ui::Button>("main_menu_change_sound/btn_steel_sound");
  auto* nylon = node<ui::Button>("main_menu_change_sound/btn_nylon_sound");
  EXPECT_EQ(steel->color, ui::theme::ACCENT_DARK) << "steel to begin with";
  EXPECT_EQ(nylon->color, ui::theme::RAISED);
  tap("buttons/btn_change_sound");
  EXPECT_TRUE(node<ui::Control>("main_menu_change_sound")->visible());
  tap("main_menu_change_sound/btn_nylon_sound");
  EXPECT_EQ(notice(), PadMenus::NOTICE_SOUND_CHANGED);
  EXPECT_FALSE(node<ui::Control>("main_menu_change_sound")->visible());
  EXPECT_FALSE(bar_toggle(*this, "btn_change_sound")->pressed());
  EXPECT_EQ(nylon->color, ui::theme::ACCENT_DARK);
  EXPECT_EQ(steel->color, ui::theme::RAISED);
  auto all_nylon = [&] {
    for (app::ChordBlock* b : pad()->blocks())
      for (int s = 1; s <= 6; ++s)
        if (b->tone_player(s)->senar()->sample() != app::TonePlayer::tone_path("nylon", s))
          return false;
    return true;
  };
  EXPECT_TRUE(all_nylon());
  tap("buttons/btn_change_sound");
  tap("main_menu_change_sound/btn_steel_sound");
  EXPECT_EQ(string_of(1, 3)->senar()->sample(), "sound/steel/3.wav");
  tap("buttons/btn_change_sound");
  tap("main_menu_change_sound/btn_nylon_sound");
  // A delete rebuilds the blocks, a visit builds the pad anew: nylon each time.
  pad()->block(2)->erase_chord();
  frames();
  EXPECT_TRUE(all_nylon());
  open_pad();
  EXPECT_TRUE(all_nylon());
  EXPECT_EQ(node<ui::Button>("main_menu_change_sound/btn_nylon_sound")->color,
            ui::theme::ACCENT_DARK);
}

TEST_F(ChordPadTest, TheGuideShowsOnTheFirstVisitOnly) {
  settings_flag("show_chord_guide_anim", true);
  open_pad();
  auto* guide = node<ui::Control>("setup_guide");
  EXPECT_TRUE(guide->visible());
  g().load_appdata();
  EXPECT_FALSE(g().appdata["flags"]["show_chord_guide_anim"].as_bool());
  frames(int(PadGuide::GUIDE_SECONDS * 60) + 2);
  EXPECT_FALSE(guide->visible());
  open_pad();
  EXPECT_FALSE(node<ui::Control>("setup_guide")->visible());
}

TEST_F(ChordPadTest, TheBackRequestAddsOneExitDialogThatFreezesThePad) {
  store_pad_of(1);
  open_pad();
  tree->handle_input(input::BackRequest{});
  tree->handle_input(input::BackRequest{});
  frames();
  int dialogs = 0;
  for (const auto& c : pad()->children()) dialogs += c->name() == "exit_dialog";
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(pad()->exit_dialog_is_added);
  string_of(0, 1)->play_sound();
  EXPECT_FALSE(string_of(0, 1)->is_sounding());
}

}  // namespace
}  // namespace tavrin::test
