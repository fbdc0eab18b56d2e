// The custom chord builder and the user chord list, pressed the way a player does: the cell press
// cycle, the base fret, saving by name, and the list's add, delete and leaving.

#include <functional>

#include "platform/ui/line_edit.h"
#include "platform/ui/toggle_button.h"
#include "scenes/chord_parts/base_fret_stepper.h"
#include "scenes/chord_parts/chord_box.h"
#include "scenes/chord_parts/chord_lib.h"
#include "scenes/chord_parts/custom_chords_builder.h"
#include "scenes/chord_parts/user_custom_chord_list.h"
#include "scenes/chord_parts/visual_chord.h"
#include "tests/scenes/chord_parts/chord_screens_fixture.h"

namespace tavrin::test {
namespace {

using app::CustomChordsBuilder;
using app::UserCustomChordList;
using app::VisualChord;

// Drives the custom chord builder and the user chord list by touch, then compares up to three
// views of a chord: the builder's fret and finger arrays, the marks on its board, and the record
// in the saved document. The helpers open a screen, keep a pointer to it and find its controls by
// path. Saving under a new name, like cancelling, leaves the builder for the list, so pointers
// must be fetched again after it. Arrays run from string 6 to string 1, with fret -1 for not
// played and 0 for open, and frets count from the base fret.
class CustomChordsTest : public ChordScreensTest {
 protected:
  // open() casts the current scene, so landing on a screen of another type gives null. The check
  // is an EXPECT because ASSERT cannot be used in a method that returns a value.
  CustomChordsBuilder* open_builder() {
    builder = open<CustomChordsBuilder>(CustomChordsBuilder::PATH);
    EXPECT_NE(builder, nullptr);
    return builder;
  }
  UserCustomChordList* open_list() {
    list = open<UserCustomChordList>(UserCustomChordList::PATH);
    EXPECT_NE(list, nullptr);
    return list;
  }
  // Cells are numbered from 1, row by row and string 6 first, six to a row: 8 is string 5 on row
  // 2, 14 the same string on row 3, and 5 is string 2 on row 1.
  void press_cell(int k) {
    tap(builder->find<ui::Control>("board/btn_black_hole" + std::to_string(k)));
  }
  // The text is replaced, not appended to, so a test can try several names in one visit.
  void type_name(const std::string& name) {
    builder->find<ui::LineEdit>("chord_name")->replace_text_by_user(name);
  }
  // What the board shows on one string: "dot R F" (row, finger), "ring", "cross" or, when the
  // marks disagree, "mixed".
  std::string board_string(int senar) {
    const std::string at = std::to_string(senar);
    std::vector<std::string> shown;
    for (int row = 1; row <= 4; ++row) {
      // The board has a dot for each row of the string and shows or hides it, so visibility is
      // tested here, not presence.
      auto* dot =
          builder->find<app::BlackHole>("board/black_hole" + std::to_string(row) + "/" + at);
      if (dot->visible())
        shown.push_back("dot " + std::to_string(row) + " " + dot->find<ui::Label>("Label")->text());
    }
    if (builder->find<app::Hole>("board/hole/" + at)->visible()) shown.push_back("ring");
    if (builder->find<app::XMark>("board/x/" + at)->visible()) shown.push_back("cross");
    // A string should carry exactly one mark, so a string with none reads as "mixed" too.
    return shown.size() == 1 ? shown[0] : "mixed";
  }
  // A user chord saved through the builder.
  void build_and_save(const std::string& name, std::initializer_list<int> cells) {
    // A new visit starts with a blank board, so one press per listed cell puts finger 1 there; a
    // cell listed twice would go on to finger 2. The outcome is left to the caller: a refused name
    // stays on the builder, an accepted one ends on the list.
    open_builder();
    for (int k : cells) press_cell(k);
    type_name(name);
    tap(builder->find<ui::Control>("btn_save"));
  }

  // Both point into the screen that was opened last and are good until that screen is left.
  CustomChordsBuilder* builder = nullptr;
  UserCustomChordList* list = nullptr;
};

TEST_F(CustomChordsTest, EveryStringStartsNotPlayed) {
  open_builder();
  // Not played and open both have finger 0, so the fret alone tells them apart.
  EXPECT_EQ(builder->frets(), (std::array<int, 6>{-1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(builder->fingers(), (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
  for (int s = 1; s <= 6; ++s) EXPECT_EQ(board_string(s), "cross") << s;
}

TEST_F(CustomChordsTest, PressingOneCellCyclesFingersOpenNotPlayedAndAgain) {
  open_builder();
  // The steps below rest on cell 8 being string 5 on row 2; another numbering stops the test here.
  ASSERT_EQ(CustomChordsBuilder::cell_string(8), 5);
  ASSERT_EQ(CustomChordsBuilder::cell_row(8), 2);
  struct Step {
    int fret, finger;
    const char* board;
  };
  // The cycle has six states, so the seventh press lands where the first did.
  const Step steps[] = {{2, 1, "dot 2 1"}, {2, 2, "dot 2 2"}, {2, 3, "dot 2 3"}, {2, 4, "dot 2 4"},
                        {0, 0, "ring"},    {-1, 0, "cross"},  {2, 1, "dot 2 1"}};
  int press = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(++press);
    press_cell(8);
    // A string's index is 6 minus its number, which puts string 5 at index 1.
    EXPECT_EQ(builder->frets(), (std::array<int, 6>{-1, s.fret, -1, -1, -1, -1}));
    EXPECT_EQ(builder->fingers(), (std::array<int, 6>{0, s.finger, 0, 0, 0, 0}));
    EXPECT_EQ(board_string(5), s.board);
    for (int other : {1, 2, 3, 4, 6}) EXPECT_EQ(board_string(other), "cross");
  }
}

TEST_F(CustomChordsTest, TheMarkAboveAStringTogglesItBetweenMutedAndOpen) {
  open_builder();
  auto press_mark = [&](int senar) {
    tap(builder->find<ui::Control>("board/btn_mute_open" + std::to_string(senar)));
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    int fret;  // string 5's relative fret afterwards
    const char* board;
  };
  // Each step starts from the state the one before it left, so the order matters.
  const Step steps[] = {
      {"the cross, tapped", [&] { press_mark(5); }, 0, "ring"},
      {"the ring, tapped", [&] { press_mark(5); }, -1, "cross"},
      {"fingered on row 2", [&] { press_cell(8); }, 2, "dot 2 1"},
      {"above a fretted string", [&] { press_mark(5); }, -1, "cross"},
      // Still bound to row 2: the cell goes on from not played, to finger 1.
      {"the row again", [&] { press_cell(8); }, 2, "dot 2 1"},
      // Muted, then open from the mark: the cell's next step after open is not played.
      {"open from the mark, then the cell",
       [&] {
         press_mark(5);
         press_mark(5);
         press_cell(8);
       },
       -1, "cross"},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    st.act();
    EXPECT_EQ(builder->frets()[1], st.fret);
    // Both fretted steps are one press after not played, which gives finger 1; a muted or open
    // string has finger 0.
    EXPECT_EQ(builder->fingers()[1], st.fret > 0 ? 1 : 0);
    EXPECT_EQ(board_string(5), st.board);
    // The other strings are left as they were.
    EXPECT_EQ(board_string(4), "cross");
  }
  // What is saved is what the board shows.
  press_mark(1);
  type_name("Open E");
  tap(builder->find<ui::Control>("btn_save"));
  // The steps left string 5 muted and string 1 has just been opened, so the single 0 stands last.
  EXPECT_EQ(
      g().chordsdata["user_custom_chord"]["Open E"]["frets"],
      Value(List{int64_t(-1), int64_t(-1), int64_t(-1), int64_t(-1), int64_t(-1), int64_t(0)}));
}

TEST_F(CustomChordsTest, AnotherRowOfTheStringMovesTheDotThereWithFingerOne) {
  open_builder();
  press_cell(8);
  press_cell(8);  // finger 2 on row 2
  // The finger does not move along with the dot: row 3 begins at 1 although row 2 had reached 2.
  press_cell(14);
  EXPECT_EQ(board_string(5), "dot 3 1");
  EXPECT_EQ(builder->frets(), (std::array<int, 6>{-1, 3, -1, -1, -1, -1}));
  EXPECT_EQ(builder->fingers(), (std::array<int, 6>{0, 1, 0, 0, 0, 0}));
  // An open string stays bound to its row: that row goes on to not played, another starts over.
  press_cell(14), press_cell(14), press_cell(14), press_cell(14);
  // The move already gave finger 1, so the four presses pass fingers 2, 3 and 4 and end on open.
  EXPECT_EQ(board_string(5), "ring");
  press_cell(14);
  EXPECT_EQ(board_string(5), "cross");
  press_cell(20);
  EXPECT_EQ(board_string(5), "dot 4 1");
}

TEST_F(CustomChordsTest, BaseFretLabelsTheRowsAndStaysWithinTheNeck) {
  open_builder();
  auto* base = builder->find<app::BaseFretStepper>("base_fret");
  ASSERT_NE(base, nullptr);
  // Four steps up from 1 give base fret 5. A row's label is the base fret plus the row minus 1, so
  // the rows read 5 to 8.
  for (int i = 0; i < 4; ++i) tap(base->find<ui::Control>("plus"));
  EXPECT_EQ(base->find<ui::Label>("Label")->text(), "5");
  for (int row = 1; row <= 4; ++row)
    EXPECT_EQ(builder->find<ui::Label>("b_fret/f" + std::to_string(row))->text(),
              std::to_string(4 + row));
  press_cell(5);  // string 2, row 1
  type_name("High B");
  tap(builder->find<ui::Control>("btn_save"));
  // saved_document() loads the file over the document in memory, so this reads what was really
  // written.
  const Value saved = saved_document()["user_custom_chord"]["High B"];
  // The stored fret stays relative: row 1 is saved as 1, and the 5 is kept apart in base_fret.
  EXPECT_EQ(saved, chord_value({-1, -1, -1, -1, 1, -1}, {0, 0, 0, 0, 1, 0}, 5));
  // Relative fret 1 at base fret 5 sounds the fifth fret: B3 (59) + 5.
  app::ChordPosition p;
  p.frets = {-1, -1, -1, -1, 1, -1};
  p.base_fret = int(saved["base_fret"].as_int());
  // Strings that are not played add no note, so one fretted string gives a list of one.
  EXPECT_EQ(app::chord_position_midi(p), (std::vector<int>{64}));

  open_builder();
  base = builder->find<app::BaseFretStepper>("base_fret");
  // The new visit is back at base fret 1, the lower end, where minus changes nothing.
  tap(base->find<ui::Control>("minus"));
  EXPECT_EQ(base->value(), 1);
  // A value beyond the neck is clamped: 40 becomes 22, and row 4 is then labelled 22 + 3 = 25.
  base->set_value(40);
  EXPECT_EQ(base->value(), app::BaseFretStepper::MAX);
  EXPECT_EQ(builder->find<ui::Label>("b_fret/f4")->text(), "25");
  tap(base->find<ui::Control>("plus"));
  EXPECT_EQ(base->value(), 22);
}

TEST_F(CustomChordsTest, SavingRefusesAnEmptyOrTakenNameAndKeepsTheFirst) {
  // The press on cell 8 outlives both refusals, since the builder is not opened again before
  // "Mine" is saved.
  build_and_save("", {8});
  EXPECT_EQ(notice(), CustomChordsBuilder::NO_NAME_NOTICE);
  EXPECT_EQ(screen(), CustomChordsBuilder::PATH);
  type_name("   ");
  tap(builder->find<ui::Control>("btn_save"));
  EXPECT_EQ(notice(), CustomChordsBuilder::NO_NAME_NOTICE);
  EXPECT_TRUE(user_chords().as_dict().empty());

  type_name("Mine");
  tap(builder->find<ui::Control>("btn_save"));
  EXPECT_EQ(screen(), UserCustomChordList::PATH);
  // Strings 4 and 3 are fretted this time, so an overwrite would show in the frets compared below,
  // which must still be those of cell 8.
  build_and_save("Mine", {9, 10});
  EXPECT_EQ(notice(), CustomChordsBuilder::NAME_TAKEN_NOTICE);
  EXPECT_EQ(screen(), CustomChordsBuilder::PATH);
  const Value saved = saved_document()["user_custom_chord"];
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved["Mine"]["frets"], chord_value({-1, 2, -1, -1, -1, -1}, {})["frets"]);
}

TEST_F(CustomChordsTest, AChordOfOnlyUnplayedStringsCanBeSaved) {
  // No cell is pressed: a name is required, a played string is not.
  build_and_save("Silence", {});
  EXPECT_EQ(screen(), UserCustomChordList::PATH);
  EXPECT_EQ(saved_document()["user_custom_chord"]["Silence"],
            chord_value({-1, -1, -1, -1, -1, -1}, {0, 0, 0, 0, 0, 0}));
}

TEST_F(CustomChordsTest, CancelStoresNothingAndBackIsIgnored) {
  open_builder();
  press_cell(8);
  type_name("Unsaved");
  // The name and the pressed cell are in place when back arrives, so leaving here would lose them.
  back();
  EXPECT_EQ(screen(), CustomChordsBuilder::PATH);
  tap(builder->find<ui::Control>("btn_cancel"));
  EXPECT_EQ(screen(), UserCustomChordList::PATH);
  EXPECT_TRUE(saved_document()["user_custom_chord"].as_dict().empty());
  // A new visit starts with every string not played.
  open_builder();
  EXPECT_EQ(builder->frets(), (std::array<int, 6>{-1, -1, -1, -1, -1, -1}));
}

TEST_F(CustomChordsTest, TheListShowsSavedChordsWithoutBarresAndAddsThemByName) {
  // Finger 1 across strings 6, 2 and 1 on row 1 (cells 1, 5, 6).
  build_and_save("Am_open", {1, 5, 6});
  build_and_save("Gminor", {8});
  ASSERT_EQ(screen(), UserCustomChordList::PATH);
  // Saving led here without open_list(), so the pointer is taken from the current scene.
  list = dynamic_cast<UserCustomChordList*>(tree->current_scene());
  ASSERT_EQ(list->diagrams().size(), 2u);
  VisualChord* am = list->diagrams()[0];
  EXPECT_EQ(am->title(), "Am_open");
  EXPECT_EQ(am->find<ui::Label>("name")->text(), "Am_open");
  EXPECT_FALSE(am->use_barres);
  // Finger 1 on several strings of row 1 is what makes a barre when use_barres is set, so this
  // chord would show one if the list asked for it.
  for (const auto& c : am->children()) EXPECT_EQ(dynamic_cast<app::Barre*>(c.get()), nullptr);

  // Adding a chord leaves for the pad, so the list is opened afresh before the next tap.
  tap(am);
  EXPECT_EQ(screen(), app::CHORD_PAD_SCREEN);
  open_list();
  tap(list->diagrams()[1]);
  const Value saved = saved_document()["current_active_chords"];
  ASSERT_TRUE(saved.as_dict().contains("Am_open"));
  ASSERT_TRUE(saved.as_dict().contains("Gminor"));
  // The pad keeps a user chord under its own name, with the same record the user list holds.
  EXPECT_EQ(saved["Am_open"], saved_document()["user_custom_chord"]["Am_open"]);
  EXPECT_EQ(app::chord_display_name("Am_open"), "Am");
  EXPECT_EQ(app::chord_display_name("Gminor"), "Gm");

  open_list();
  // The first chord went on the pad above, so its name is taken there and the list stays open.
  tap(list->diagrams()[0]);
  EXPECT_EQ(notice(), VisualChord::TAKEN_NOTICE);
  EXPECT_EQ(screen(), UserCustomChordList::PATH);
}

TEST_F(CustomChordsTest, DeletingAUserChordLastsAcrossARestartAndLeavesThePadsCopy) {
  build_and_save("First", {8});
  build_and_save("Second", {9});
  build_and_save("Third", {10});
  list = dynamic_cast<UserCustomChordList*>(tree->current_scene());
  ASSERT_NE(list, nullptr);
  tap(list->diagrams()[1]);  // Second goes on the pad
  open_list();
  auto* del = list->find<ui::ToggleButton>("btn_delete");
  tap(del);
  for (VisualChord* d : list->diagrams()) {
    EXPECT_TRUE(d->delete_mode());
    EXPECT_TRUE(d->find<ui::Control>("del_icon")->visible());
  }
  // Kept to show later that the third diagram moves up into the place the deleted one leaves.
  const Vec2 second_place = list->diagrams()[1]->position;
  // A press asks first; the back request answers no and stays on the list.
  tap(list->diagrams()[1]);
  frames(20);
  auto* question = list->find<app::ConfirmDialog>("dialog");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->find<ui::Label>("dlg/text")->text(), "Are you sure want to delete Second ?");
  tree->handle_input(input::BackRequest{});
  frames(30);
  EXPECT_EQ(screen(), UserCustomChordList::PATH);
  // Answering no leaves the chord in place and delete mode on, so the next tap asks again without
  // another press of the button.
  ASSERT_EQ(list->diagrams().size(), 3u);
  EXPECT_TRUE(g().chordsdata["user_custom_chord"].as_dict().contains("Second"));
  tap(list->diagrams()[1]);
  frames(20);
  tap(list->find<ui::Button>("dialog/dlg/btn_delete"));
  EXPECT_EQ(screen(), UserCustomChordList::PATH);
  ASSERT_EQ(list->diagrams().size(), 2u);
  EXPECT_EQ(list->diagrams()[1]->title(), "Third");
  EXPECT_EQ(list->diagrams()[1]->position, second_place);
  // The list screen stayed open through the deletion, so the button found earlier can still be
  // tapped.
  tap(del);
  for (VisualChord* d : list->diagrams()) EXPECT_FALSE(d->delete_mode());

  // The restart builds a new tree, so list has to be set again by open_list() before it is used.
  restart();
  EXPECT_EQ(g().chordsdata["user_custom_chord"].as_dict().keys(),
            (std::vector<std::string>{"First", "Third"}));
  // The pad has its own entry for the chord, which deleting from the user list does not touch.
  EXPECT_TRUE(pad().as_dict().contains("Second"));
  open_list();
  EXPECT_EQ(list->diagrams().size(), 2u);
}

TEST_F(CustomChordsTest, TheListsButtonsLeadToTheBuilderAndThePad) {
  open_list();
  EXPECT_TRUE(list->find<ui::Control>("empty")->visible());
  tap(list->find<ui::Control>("btn_add"));
  EXPECT_EQ(screen(), CustomChordsBuilder::PATH);
  open_list();
  tap(list->find<ui::Control>("btn_ok"));
  EXPECT_EQ(screen(), app::CHORD_PAD_SCREEN);
  // Back leads from the list to the pad, whereas the builder ignores it.
  open_list();
  back();
  EXPECT_EQ(screen(), app::CHORD_PAD_SCREEN);
}

}  // namespace
}  // namespace tavrin::test
