// Toggles, sliders, item selectors, text fields and scrolled lists, used as a player would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene_tree.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/on_screen_keyboard.h"
#include "platform/ui/option_button.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle_button.h"
#include "tests/platform/ui/touch_helpers.h"

namespace tavrin::ui {
namespace {

using namespace tavrin::test;
// One frame in seconds at 60 frames a second. Tests pass it to tree.frame() after a list or
// keyboard has closed, and only then check that its nodes have left the tree.
constexpr double FRAME = 1.0 / 60.0;

TEST(ToggleButton, SettingADifferentStateRunsTheHandlerTheSameStateRunsNothing) {
  struct Case {
    bool start;
    bool set_to;
    std::vector<bool> handler_saw;
  };
  const Case cases[] = {
      {false, true, {true}},
      {true, false, {false}},
      {false, false, {}},
      {true, true, {}},
  };
  for (const Case& c : cases) {
    ToggleButton t("btn_preset");
    // The start state is set before the handler is attached and through the call without a signal,
    // so seen holds only what set_pressed() below reports. From true to true it stays empty.
    t.set_pressed_no_signal(c.start);
    std::vector<bool> seen;
    t.on_toggled = [&](bool on) { seen.push_back(on); };
    t.set_pressed(c.set_to);
    EXPECT_EQ(seen, c.handler_saw) << c.start << " -> " << c.set_to;
    EXPECT_EQ(t.pressed(), c.set_to);
  }
}

// A handler may change another toggle while it is still running itself. The second handler then
// runs inside the first, which fixes the order of the log.
TEST(ToggleButton, AHandlerThatReleasesAnotherToggleRunsThatTogglesHandlerToo) {
  // Closing one panel from another's handler: the released toggle's off-branch runs.
  scene::SceneTree tree;
  auto* neck_setup =
      tree.root()->add<ToggleButton>("btn_neck_setup", "", render::Rect{0, 0, 100, 100});
  auto* preset = tree.root()->add<ToggleButton>("btn_preset", "", render::Rect{200, 0, 100, 100});
  std::vector<std::string> log;
  neck_setup->on_toggled = [&](bool on) { log.push_back(on ? "setup on" : "setup off"); };
  preset->on_toggled = [&](bool on) {
    // Logged before the other toggle is released, so "preset on" comes ahead of the nested "setup
    // off". The nested call reports only because neck_setup was on from the first tap.
    log.push_back(on ? "preset on" : "preset off");
    if (on) neck_setup->set_pressed(false);
  };
  tap(tree, {50, 50});
  tap(tree, {250, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"setup on", "preset on", "setup off"}));
  // The second tap turns preset off. Its handler skips the release branch, so neck_setup is left
  // alone and "preset off" is the last entry.
  tap(tree, {250, 50});
  EXPECT_EQ(log.back(), "preset off");
  EXPECT_TRUE(neck_setup->shows_pressed() == false);
}

// The buttons share one ButtonGroup, which turns the old member off when another goes on. They sit
// 120 apart and are 100 wide, so x 50 is button 0 and x 290 is button 2 (240 to 340).
TEST(ToggleButton, GroupMembersAreExclusive) {
  scene::SceneTree tree;
  auto group = std::make_shared<ButtonGroup>();
  std::vector<ToggleButton*> buttons;
  std::vector<std::string> log;
  for (int i = 0; i < 3; ++i) {
    auto* b = tree.root()->add<ToggleButton>("b" + std::to_string(i), "",
                                             render::Rect{i * 120.0, 0, 100, 100});
    b->set_group(group);
    // The index is captured by value because the handler outlives its round of the loop. The log
    // is captured by reference so that the three handlers write to one list.
    b->on_toggled = [&log, i](bool on) {
      log.push_back(std::to_string(i) + (on ? " on" : " off"));
    };
    buttons.push_back(b);
  }
  tap(tree, {50, 50});
  tap(tree, {290, 50});
  tap(tree, {290, 50});  // tapping the one that is on keeps it on
  // The member that loses its place reports before the new one does: "0 off", then "2 on". The
  // third tap adds no entry.
  EXPECT_EQ(log, (std::vector<std::string>{"0 on", "0 off", "2 on"}));
  EXPECT_EQ(group->pressed_button(), buttons[2]);
}

TEST(Slider, TouchSetsTheSnappedValueAndOnlyChangesAreReported) {
  scene::SceneTree tree;
  // Track from x 22 to 478 (the knob's radius in from either end): 456 units for 0..24.
  auto* s = tree.root()->add<Slider>("fret_range", render::Rect{0, 0, 500, 96}, 0, 24, 1);
  std::vector<double> seen;
  s->on_value_changed = [&](double v) { seen.push_back(v); };
  // Halfway along the track, x 250, gives 0.5 * 24 = 12. The value is taken on touch-down, before
  // any move.
  down(tree, 0, {22 + 456 * 0.5, 48});
  move(tree, 0, {22 + 456 * 0.52, 48});  // 12.48 snaps to 12: no change
  move(tree, 0, {22 + 456 * 0.75, 48});
  move(tree, 0, {900, 48});  // beyond the end: the maximum
  up(tree, 0, {900, 48});
  // Five touch events give three reports: 12 on the down, 18 at three quarters, 24 past the end.
  // The move to 12.48 and the lift change nothing.
  EXPECT_EQ(seen, (std::vector<double>{12, 18, 24}));
  // The slider is at 24 already, so this reports nothing. The next call snaps 7.4 to 7 and is the
  // fourth report, which shows that set_value() from code runs the handler too.
  s->set_value(24);
  s->set_value(7.4);
  EXPECT_EQ(seen.back(), 7);
  EXPECT_EQ(seen.size(), 4u);
  s->set_range(-12, 12);
  s->set_step(0.5);
  // Below the new minimum, so the value is held at -12.
  s->set_value(-30);
  EXPECT_EQ(s->value(), -12);
}

TEST(Slider, AValueOnAStepIsTheDecimalTheStepNames) {
  scene::SceneTree tree;
  auto* s = tree.root()->add<Slider>("volume", render::Rect{0, 0, 500, 96}, -80, 24, 0.1);
  // -80 + 803 steps of 0.1 is 0.30000000000001137 in plain floating point.
  for (double v : {6.0, 0.3, -11.4, 23.9}) {
    // The 0.02 is less than half a step of 0.1, so the nearest step is v itself: 6.02 goes back to
    // 6.0. The check below is exact, so a value carrying the rounding error of min + n * step
    // would fail it.
    s->set_value(v + 0.02);
    EXPECT_EQ(s->value(), v);
  }
}

// A slider card in a list taller than its view: the track is a line across the card's lower half.
struct SliderInList {
  scene::SceneTree tree;
  ScrollContainer* list;
  Slider* slider;
  std::vector<double> seen;
  // The view covers y 100 to 500 and the 1200 high child gives the list something to scroll. The
  // track is in the slider's own coordinates, so on screen it runs from x 120 to 620 and y 182 to
  // 190, five units for a value of 1. The handler captures this, so the object has to stay where
  // it was built.
  SliderInList() {
    list = tree.root()->add<ScrollContainer>("list", render::Rect{0, 100, 720, 400});
    list->add<Control>("tall", render::Rect{0, 0, 720, 1200});
    slider = list->add<Slider>("level", render::Rect{0, 0, 720, 112}, 0, 100, 1);
    slider->track = render::Rect{120, 82, 500, 8};
    slider->on_value_changed = [this](double v) { seen.push_back(v); };
  }
};

// Inside a list the slider and the list compete for the same finger, and the direction of the drag
// decides. Each case gets a fresh screen with value 0 and scroll 0, so a result of 0 means that
// side was left alone.
TEST(Slider, OnATrackInAListADragAlongSlidesAClickJumpsAndADragAcrossScrolls) {
  struct Case {
    const char* name;
    std::vector<Vec2> path;  // down, moves, up
    double value;
    double scroll;
  };
  // x is 270, which is (270 - 120) / 5 = 30 on the slider, and y is the middle of the track.
  const Vec2 on_track{120 + 500 * 0.3, 186};
  const Case cases[] = {
      {"click", {on_track, on_track}, 30, 0},
      {"drag along",
       {on_track, on_track + Vec2{30, 2}, {120 + 500 * 0.8, 190}, {120 + 500 * 0.8, 190}},
       80,
       0},
      // Along the track at first, then far up and down: the slider keeps the finger.
      {"slide then wander", {on_track, on_track + Vec2{40, 0}, {620, 400}, {620, 400}}, 100, 0},
      {"past the start", {on_track, on_track + Vec2{-20, 0}, {-300, 186}, {-300, 186}}, 0, 0},
      {"drag across",
       {on_track, on_track + Vec2{3, -40}, on_track + Vec2{5, -160}, on_track + Vec2{5, -160}},
       0,
       160},
      // On the card's title, away from the track: the list's.
      {"beside the track", {{400, 120}, {400, 110}, {400, 60}, {400, 60}}, 0, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SliderInList t;
    down(t.tree, 0, c.path.front());
    // Only the points between the first and the last are moves. A click has two points, so it goes
    // straight from down to up. Writing i + 1 < size() keeps the unsigned arithmetic from going
    // below zero.
    for (size_t i = 1; i + 1 < c.path.size(); ++i) move(t.tree, 0, c.path[i]);
    up(t.tree, 0, c.path.back());
    EXPECT_EQ(t.slider->value(), c.value);
    // The list moves by the whole distance from the touch-down, with nothing taken off for the
    // threshold: 186 to 26 is 160 in "drag across", and 120 to 60 is 60 in "beside the track".
    EXPECT_EQ(t.list->scroll().y, c.scroll);
    // Holds for the cases where the list took the finger as well, so no case leaves the slider in
    // a drag.
    EXPECT_FALSE(t.slider->is_dragged());
  }
}

TEST(Slider, OutsideAListATouchOnTheTrackTakesTheValueAtOnce) {
  scene::SceneTree tree;
  auto* s = tree.root()->add<Slider>("seek", render::Rect{100, 100, 500, 96}, 0, 10, 0);
  s->track = render::Rect{0, 40, 500, 16};
  // The track is at y 140 to 156 on screen, so the touch is on it. With no list to share the
  // finger with, the value is set on the down: 250 / 500 * 10 = 5.
  down(tree, 0, {100 + 250, 148});
  EXPECT_EQ(s->value(), 5);
  EXPECT_TRUE(s->is_dragged());
  // y 300 is well below the slider, which ends at 196, but the drag goes on and only x counts: 400
  // / 500 * 10 = 8.
  move(tree, 0, {100 + 400, 300});
  EXPECT_EQ(s->value(), 8);
  up(tree, 0, {100 + 400, 300});
  EXPECT_FALSE(s->is_dragged());
}

TEST(MouseWheel, AListScrollsUnderThePointerAndASliderWithAStepMovesByIt) {
  SliderInList t;
  auto wheel = [&](Vec2 at, double steps) { t.tree.handle_input(input::WheelEvent{at, steps}); };
  // Toward the user: the list's end comes up, a notch at a time, and stops at the end.
  wheel({360, 300}, -1);
  EXPECT_EQ(t.list->scroll().y, ScrollContainer::WHEEL_STEP);
  // A hundred notches would go far past the end, so the scroll stops at max_scroll(). The same
  // count the other way stops at 0.
  wheel({360, 300}, -100);
  EXPECT_EQ(t.list->scroll().y, t.list->max_scroll().y);
  wheel({360, 300}, 100);
  EXPECT_EQ(t.list->scroll().y, 0);
  // Over the slider's track: without a wheel step the list scrolls, with one the slider moves.
  wheel({400, 186}, -0.5);
  EXPECT_EQ(t.list->scroll().y, ScrollContainer::WHEEL_STEP / 2);
  // Back to the top, because the half step above moved the slider up with the list and the pointer
  // has to be over its track again.
  t.list->set_scroll({0, 0});
  t.slider->wheel_step = 5;
  // Away from the user raises the value: 3 notches of 5 give 15, and one notch back gives 10. The
  // list stays at 0, so the slider uses up the event.
  wheel({400, 186}, 3);
  wheel({400, 186}, -1);
  EXPECT_EQ(t.slider->value(), 10);
  EXPECT_EQ(t.list->scroll().y, 0);
  // Outside everything, nothing happens.
  wheel({360, 900}, -1);
  EXPECT_EQ(t.list->scroll().y, 0);
}

TEST(MouseWheel, ADialogOverAListKeepsTheWheelFromIt) {
  SliderInList t;
  auto* cover = t.tree.root()->add<ColorRect>("dialog", render::Rect{0, 0, 720, 1280});
  // The layer puts the cover above the list, and the wheel goes to what is on top at the pointer.
  // The cover does not scroll, yet the event is not passed on to the list below.
  cover->layer = 10;
  t.tree.handle_input(input::WheelEvent{{360, 300}, -1});
  EXPECT_EQ(t.list->scroll().y, 0);
}

TEST(OptionButton, TappingOpensTheListAndTappingAnItemSelectsIt) {
  scene::SceneTree tree;
  auto* op = tree.root()->add<OptionButton>("scale", render::Rect{100, 200, 400, 96});
  for (const char* item : {"Major", "Minor", "Blues"}) op->add_item(item);
  std::vector<int> chosen;
  // Attached before select(), so the check that follows really shows that a choice made from code
  // is silent.
  op->on_item_selected = [&](int i) { chosen.push_back(i); };
  op->select(1);
  EXPECT_TRUE(chosen.empty()) << "choosing from code reports nothing";
  EXPECT_EQ(op->display_text(), "Minor");

  tap(tree, {300, 248});
  ASSERT_TRUE(op->is_open());
  // The open list hangs under the root as "option_list", and its items are named by index from 0,
  // so item_2 is "Blues". A missing node and one that is no Control both give null here, so the
  // assert below covers both.
  auto* item = dynamic_cast<Control*>(tree.resolve("option_list/backdrop/panel/scroll/item_2"));
  ASSERT_NE(item, nullptr);
  tap(tree, item->frame_rect().center());
  EXPECT_EQ(chosen, (std::vector<int>{2}));
  EXPECT_EQ(op->selected_text(), "Blues");
  EXPECT_FALSE(op->is_open());
  // is_open() turns false at once, but the list's nodes are only expected to be gone after a frame
  // has run.
  tree.frame(FRAME);
  EXPECT_EQ(tree.resolve("option_list"), nullptr);

  // Tapping beside the list closes it without choosing.
  tap(tree, {300, 248});
  // This point is beside the list's panel. The count below stays at 1, the choice made earlier.
  tap(tree, {700, 20});
  EXPECT_FALSE(op->is_open());
  EXPECT_EQ(chosen.size(), 1u);
}

// A screen with one text field and a node that counts the back requests reaching it, to show
// whether a key went to the field or became a request to go back. The handlers point into this
// object, so it has to stay in place.
struct TextFieldScreen {
  scene::SceneTree tree;
  LineEdit* field;
  int backs = 0;
  std::vector<std::string> changes;
  TextFieldScreen() {
    class BackCounter : public scene::Node {
     public:
      explicit BackCounter(int* n) : n_(n) {}
      void _input(const input::InputEvent& e) override {
        if (std::holds_alternative<input::BackRequest>(e)) ++*n_;
      }
      int* n_;
    };
    tree.root()->add<BackCounter>(&backs);
    field = tree.root()->add<LineEdit>("name", render::Rect{60, 200, 600, 96});
    field->on_text_changed = [this](const std::string& t) { changes.push_back(t); };
  }
  // Finds a key of the on-screen keyboard by name. The keyboard is in the tree only while a field
  // that uses it has the focus, so touch the field first; otherwise this returns null.
  Control* key(const std::string& name) {
    return dynamic_cast<Control*>(tree.resolve("keyboard/panel/key_" + name));
  }
};

TEST(LineEdit, TouchingItFocusesItAndTheOnScreenKeyboardTypes) {
  TextFieldScreen s;
  tap(s.tree, {300, 248});
  EXPECT_TRUE(s.field->has_focus());
  EXPECT_EQ(s.tree.last_text_field(), s.field);
  // Shift holds for one letter only: "r" gives "R" and the "i", "f", "f" after it stay small.
  for (std::string k : {"shift", "r", "i", "f", "f", "space", "1"}) {
    Control* c = s.key(k);
    ASSERT_NE(c, nullptr) << k;
    tap(s.tree, c->frame_rect().center());
  }
  EXPECT_EQ(s.field->text(), "Riff 1");
  tap(s.tree, s.key("erase")->frame_rect().center());
  EXPECT_EQ(s.field->text(), "Riff ");
  EXPECT_TRUE(s.field->has_focus()) << "keys of the keyboard keep the focus";
  std::string entered;
  s.field->on_text_entered = [&](const std::string& t) { entered = t; };
  tap(s.tree, s.key("done")->frame_rect().center());
  // The text is handed over as typed, with the space at its end still there.
  EXPECT_EQ(entered, "Riff ");
  EXPECT_FALSE(s.field->has_focus());
  s.tree.frame(FRAME);
  EXPECT_EQ(s.tree.resolve("keyboard"), nullptr) << "the keyboard goes with the focus";
}

TEST(LineEdit, TheFocusedFieldTakesKeysFirstElseBackspaceIsTheBackRequest) {
  TextFieldScreen s;
  // Set before the tap, since the tap is what gives the focus and would bring the keyboard up.
  s.field->use_on_screen_keyboard = false;
  tap(s.tree, {300, 248});
  s.tree.handle_input(input::TextEvent{"ab"});
  s.tree.handle_input(input::TextEvent{"ç"});
  // The caret moves over a whole character, although "ç" is two bytes in UTF-8. It then stands
  // between "b" and "ç", so Backspace removes "b": "abç" becomes "aç".
  key(s.tree, input::Key::Left);
  key(s.tree, input::Key::Backspace);
  EXPECT_EQ(s.field->text(), "aç");
  EXPECT_EQ(s.backs, 0);
  // A touch elsewhere lets go of the focus; then Backspace (and Escape) ask to go back.
  tap(s.tree, {300, 900});
  EXPECT_FALSE(s.field->has_focus());
  key(s.tree, input::Key::Backspace);
  key(s.tree, input::Key::Escape);
  // One request for each key. key() sends a press and a release, so the total of 2 also shows that
  // the release asks for nothing.
  EXPECT_EQ(s.backs, 2);
  s.tree.handle_input(input::TextEvent{"x"});
  EXPECT_EQ(s.field->text(), "aç");
  // Three reports, one for each change. Moving the caret adds none, and neither do the keys and
  // the "x" sent after the focus was gone.
  EXPECT_EQ(s.changes, (std::vector<std::string>{"ab", "abç", "aç"}));
}

TEST(LineEdit, TypedTextReplacesTheTextWithinItsLimitAndReadOnlyTakesNothing) {
  TextFieldScreen s;
  s.field->set_text("rec_1");
  s.field->max_length = 8;
  tap(s.tree, {300, 248});
  s.field->replace_text_by_user("My long song name");
  // Cut to max_length, 8 characters, and the eighth is the space. The replacement also ends the
  // editing, so the focus is gone.
  EXPECT_EQ(s.field->text(), "My long ");
  EXPECT_FALSE(s.field->has_focus());
  s.field->read_only = true;
  tap(s.tree, {300, 248});
  EXPECT_FALSE(s.field->has_focus());
  s.field->replace_text_by_user("other");
  EXPECT_EQ(s.field->text(), "My long ");
}

TEST(ScrollContainer, DraggingScrollsTheListAndTheButtonUnderTheFingerLetsGo) {
  scene::SceneTree tree;
  auto* list = tree.root()->add<ScrollContainer>("list", render::Rect{0, 100, 720, 400});
  std::vector<int> pressed;
  for (int i = 0; i < 10; ++i) {
    auto* b =
        list->add<Button>("row_" + std::to_string(i), "Row", render::Rect{0, i * 100.0, 720, 100});
    b->on_pressed = [&pressed, i] { pressed.push_back(i); };
  }
  // Ten rows of 100 make 1000, less the 400 of the view.
  EXPECT_EQ(list->max_scroll().y, 600);
  down(tree, 0, {360, 450});  // on row 3
  move(tree, 0, {360, 440});  // within the threshold: still a tap
  move(tree, 0, {360, 250});
  up(tree, 0, {360, 250});
  // The move past the threshold turned the touch into a scroll, so row 3 let go and the lift does
  // not press it.
  EXPECT_TRUE(pressed.empty());
  EXPECT_EQ(list->scroll().y, 200);
  // Now row 5 sits where row 3 was.
  tap(tree, {360, 450});
  // 450 - 100 for the list's top + 200 scrolled = 550, which is in row 5 (500 to 600).
  EXPECT_EQ(pressed, (std::vector<int>{5}));
  // Dragging far past the end stops at the end; rows outside the view take no touches.
  down(tree, 0, {360, 450});
  move(tree, 0, {360, -2000});
  up(tree, 0, {360, -2000});
  EXPECT_EQ(list->scroll().y, 600);
  tap(tree, {360, 550});
  EXPECT_EQ(pressed.size(), 1u);
}

TEST(ScrollContainer, ADragThatBeginsOnADialStaysTheDials) {
  scene::SceneTree tree;
  auto* list = tree.root()->add<ScrollContainer>("list", render::Rect{0, 100, 720, 400});
  list->add<Control>("tall", render::Rect{0, 0, 720, 1200});
  auto* dial = list->add<Control>("dial", render::Rect{20, 20, 96, 96});
  // This flag makes the list leave a drag to the control it began on, even one straight up or
  // down.
  dial->keeps_drag = true;
  std::vector<double> seen;
  dial->on_gui_input = [&](const input::TouchEvent& e) { seen.push_back(e.position.y); };
  down(tree, 0, {68, 168});
  move(tree, 0, {68, 400});
  up(tree, 0, {68, 400});
  EXPECT_EQ(list->scroll().y, 0);
  // The positions are in the dial's own coordinates. Its top is at 100 + 20 = 120, so 168 becomes
  // 48 and 400 becomes 280, for the move and again for the lift.
  EXPECT_EQ(seen, (std::vector<double>{48, 280, 280}));
  // Beside the dial the same drag scrolls.
  down(tree, 0, {400, 400});
  move(tree, 0, {400, 168});
  up(tree, 0, {400, 168});
  EXPECT_EQ(list->scroll().y, 232);
}

}  // namespace
}  // namespace tavrin::ui
