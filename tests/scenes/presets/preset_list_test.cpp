// The preset list: which presets it lists, switching them active within the limit, the default
// presets' protection, deleting after the question, and the ways out.

#include "scenes/com_scene/preset_name_button.h"
#include "scenes/dialogs/dialog.h"
#include "tests/scenes/presets/presets_fixture.h"

namespace tavrin::test {
namespace {

using app::Global;
using app::PreparePreset;
using app::PresetNameButton;

// Drives the preset list by touches and direct button calls, then compares two views: the rows on
// screen, through listed() and row(), and the saved document, through current(). A test shapes the
// document with store or store_many before open_list(), since rows already built do not follow
// later changes to it. Taps find controls by node path, in which a row goes by its preset's name.
// This one-effect value serves wherever the sound of a preset does not matter.
const Value AMP = Value(Dict{{"Amplify", Dict{{"amplify_volume_db", 3}}}});

class PresetListTest : public PresetsTest {
 protected:
  std::vector<std::string> listed() {
    std::vector<std::string> names;
    for (PresetNameButton* r : list()->rows()) names.push_back(r->preset_name);
    return names;
  }
  // Gives null for a name that has no row; a caller that uses the result at once must pass a name
  // it knows is listed.
  PresetNameButton* row(const std::string& name) {
    for (PresetNameButton* r : list()->rows())
      if (r->preset_name == name) return r;
    return nullptr;
  }
  // Stores presets P1..Pn made of Amplify; the first `active` of them join the active list.
  void store_many(int n, int active) {
    store([&](Value& d) {
      for (int i = 1; i <= n; ++i) {
        const std::string name = "P" + std::to_string(i);
        d["presets"].dict().set(name, AMP);
        if (i <= active) d["current_presets"].list().emplace_back(name);
      }
    });
  }
  // stored() reloads the document from its file first, so this shows what was saved and not a
  // change still in memory.
  Value current() { return stored()["current_presets"]; }
};

TEST_F(PresetListTest, ListsThePresetsThatSuitTheGuitarTypeInStoredOrder) {
  store([](Value& d) {
    d["presets"].dict().set("Mine", AMP);
    d["presets"].dict().set("Wide", Value(Dict{{"StereoEnhance", Dict{{"stereo_surround", 1}}}}));
    d["presets"].dict().set("Empty", Value(Dict{}));
  });
  open_list();
  EXPECT_EQ(listed(), (std::vector<std::string>{"Clean", "Metal", "Mine", "Wide"}));
  // Only Mine, made of Amplify, survives the change of type; Wide and both defaults drop out.
  // Empty, which has no effects, is missing from the first list as well.
  store_type(Global::GITAR_FINGERSTYLE);
  open_list();
  EXPECT_EQ(listed(), (std::vector<std::string>{"Mine"}));
}

TEST_F(PresetListTest, TheThirteenthActivationIsRefusedAndTheTwelveStay) {
  store_many(11, 10);  // with Clean and Metal: 12 active, P11 not
  const Value twelve = current();
  ASSERT_EQ(twelve.size(), 12u);
  // The popup keeps its last text, so silence shows as an unchanged notice and not as an empty
  // one.
  const std::string before = notice();
  open_list();
  // Opening shows all twelve on and says nothing.
  for (PresetNameButton* r : list()->rows()) {
    EXPECT_EQ(r->btn_use()->pressed(), r->preset_name != "P11") << r->preset_name;
    EXPECT_EQ(r->pressed(), r->btn_use()->pressed()) << r->preset_name;
  }
  EXPECT_EQ(notice(), before);

  list()->scroll()->ensure_visible(*row("P11"));  // the thirteenth row is below the view
  tap("scroll/button_container/P11/btn_use");
  EXPECT_EQ(notice(), PreparePreset::FULL);
  EXPECT_FALSE(row("P11")->btn_use()->pressed());
  EXPECT_FALSE(row("P11")->pressed());
  EXPECT_EQ(current(), twelve);

  // One switched off makes room: the next one is appended.
  row("P3")->btn_use()->set_pressed(false);
  EXPECT_FALSE(row("P3")->pressed());
  row("P11")->btn_use()->set_pressed(true);
  EXPECT_TRUE(row("P11")->pressed());
  // Twelve less P3 plus P11 is twelve again; P11 stands at the end and does not take P3's old
  // place.
  const Value now = current();
  ASSERT_EQ(now.size(), 12u);
  EXPECT_EQ(now.as_list().back().as_text(), "P11");
  for (const Value& v : now.as_list()) EXPECT_NE(v.as_text(), "P3");
}

TEST_F(PresetListTest, TheDefaultsSwitchButCannotBeEditedOrDeleted) {
  open_list();
  for (const char* name : {"Clean", "Metal"}) {
    SCOPED_TRACE(name);
    PresetNameButton* r = row(name);
    ASSERT_NE(r, nullptr);
    for (ui::Button* b : {r->btn_edit(), r->btn_delete()}) {
      EXPECT_TRUE(b->disabled());
      EXPECT_FALSE(b->find<ui::Label>("Label")->visible());
      EXPECT_TRUE(b->is_in_group("action_button"));
    }
    EXPECT_FALSE(r->btn_use()->disabled());
  }
  // A tap on a disabled button must neither open the editor nor raise the question; tap itself
  // only requires that the control exists.
  tap("scroll/button_container/Metal/btn_edit");
  tap("scroll/button_container/Metal/btn_delete");
  EXPECT_EQ(screen(), PreparePreset::PATH);
  EXPECT_EQ(list()->find<app::ConfirmDialog>("dialog"), nullptr);
  // Tapping the row itself beside its buttons switches it too.
  tap("scroll/button_container/Metal/Label");
  EXPECT_EQ(current(), Value(List{"Clean"}));
  EXPECT_FALSE(row("Metal")->btn_use()->pressed());
}

TEST_F(PresetListTest, DeletingAfterTheQuestionAlsoDeactivatesAndCancellingKeepsIt) {
  store([](Value& d) {
    d["presets"].dict().set("Mine", AMP);
    d["presets"].dict().set("Other", AMP);
    d["current_presets"].list().emplace_back("Mine");
  });
  open_list();
  tap("scroll/button_container/Mine/btn_delete");
  // The question gets twenty frames to come up before its buttons are touched, and thirty after
  // cancelling, when its node must be gone from the list.
  frames(20);
  auto* dialog = list()->find<app::ConfirmDialog>("dialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->find<ui::Label>("dlg/text")->text(), "Are you sure want to delete Mine ?");
  tap("dialog/dlg/btn_cancel");
  frames(30);
  EXPECT_EQ(list()->find<app::ConfirmDialog>("dialog"), nullptr);
  EXPECT_TRUE(stored()["presets"]["Mine"].is_dict());

  tap("scroll/button_container/Mine/btn_delete");
  frames(20);
  tap("dialog/dlg/btn_delete");
  frames(2);
  EXPECT_EQ(listed(), (std::vector<std::string>{"Clean", "Metal", "Other"}));
  EXPECT_FALSE(stored()["presets"]["Mine"].is_dict());
  EXPECT_EQ(current(), Value(List{"Clean", "Metal"}));
  // Other was the fourth row and is now the third, index 2, so it has to move up by one row height
  // and the gap of 12.
  EXPECT_EQ(row("Other")->position.y, 2 * (PresetNameButton::HEIGHT + 12));
  // A row whose preset has gone meanwhile deletes nothing.
  store([](Value& d) { d["presets"].dict().erase("Other"); });
  // Called directly, without the question. The row stays although its preset is gone, since
  // storing alone rebuilds no rows.
  row("Other")->erase_effect();
  EXPECT_EQ(listed(), (std::vector<std::string>{"Clean", "Metal", "Other"}));
}

TEST_F(PresetListTest, BackClosesTheQuestionFirstThenGoesToTheGuitar) {
  store([](Value& d) { d["presets"].dict().set("Mine", AMP); });
  open_list();
  tap("scroll/button_container/Mine/btn_delete");
  frames(20);
  // Going back counts as cancelling: the list stays the current screen and Mine stays stored. The
  // thirty frames let the question finish closing before the second request.
  back();
  EXPECT_EQ(screen(), PreparePreset::PATH);
  frames(30);
  EXPECT_TRUE(stored()["presets"]["Mine"].is_dict());
  back();
  EXPECT_EQ(screen(), app::GUITAR_SCREEN);
}

TEST_F(PresetListTest, EditAndNewOpenTheEditorInTheirModes) {
  store([](Value& d) { d["presets"].dict().set("Mine", AMP); });
  open_list();
  tap("scroll/button_container/Mine/btn_edit");
  frames();
  ASSERT_EQ(screen(), app::PresetEditor::PATH);
  EXPECT_TRUE(editor()->edit_mode());
  EXPECT_EQ(editor()->name_field()->text(), "Mine");
  EXPECT_TRUE(editor()->toggle("Amplify")->pressed());
  // Leaving the editor returns to the list, and opening it anew must carry over neither the name
  // Mine nor edit mode.
  tap("exit");
  frames();
  tap("btn_new_preset");
  frames();
  ASSERT_EQ(screen(), app::PresetEditor::PATH);
  EXPECT_FALSE(editor()->edit_mode());
  EXPECT_EQ(editor()->name_field()->text(), "");
  EXPECT_FALSE(editor()->name_field()->read_only);
  EXPECT_FALSE(node("share_text")->visible());
}

TEST_F(PresetListTest, ASavedPresetIsListedLastAndInactive) {
  open_list();
  tap("btn_new_preset");
  frames();
  editor()->toggle("Reverb")->set_pressed(true);
  editor()->name_field()->replace_text_by_user("Hall");
  tap("generate");
  frames();
  ASSERT_EQ(screen(), PreparePreset::PATH);
  // A new name goes to the end of the stored presets without joining the active list; not being a
  // default, it can be edited.
  EXPECT_EQ(listed().back(), "Hall");
  EXPECT_FALSE(row("Hall")->btn_use()->pressed());
  EXPECT_FALSE(row("Hall")->btn_edit()->disabled());
}

TEST_F(PresetListTest, ALongListScrolls) {
  store_many(30, 0);
  open_list();
  ui::ScrollContainer* scroll = list()->scroll();
  // Thirty stored presets and the two defaults make 32 rows; without an overflow the drag below
  // would prove nothing.
  ASSERT_GT(scroll->max_scroll().y, 0);
  const Vec2 from = scroll->frame_rect().center();
  down(1, from);
  frames();
  // The finger rises 30 units a frame, 600 in all; asking for more than 400 leaves room for travel
  // that does not scroll.
  for (int i = 1; i <= 20; ++i) {
    move(1, from - Vec2{0, 30.0 * i});
    frames();
  }
  up(1, from - Vec2{0, 600});
  frames();
  EXPECT_GT(scroll->scroll().y, 400);
  EXPECT_EQ(current(), Value(List{"Clean", "Metal"}));  // the drag switched nothing
}

}  // namespace
}  // namespace tavrin::test
