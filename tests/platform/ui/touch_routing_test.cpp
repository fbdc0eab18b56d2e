// Which elements a touch reaches, in which order, and how touch buttons and areas follow fingers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/frame.h"
#include "platform/scene/canvas_layer.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/camera.h"
#include "platform/ui/touch_area.h"
#include "platform/ui/touch_button.h"
#include "tests/platform/ui/touch_helpers.h"

namespace tavrin::ui {
namespace {

using namespace tavrin::test;
using Log = std::vector<std::string>;

// A screen whose own touch handler logs every touch-down it sees.
class LoggingScreen : public scene::Node {
 public:
  explicit LoggingScreen(Log* log) : Node("guitar"), log_(log) {}
  void _input(const input::InputEvent& e) override {
    if (auto* t = std::get_if<input::TouchEvent>(&e); t && t->kind == Kind::Down)
      log_->push_back("screen down " + std::to_string(t->finger));
  }
  Log* log_;
};

// A fret cell: a touch area holding a touch button, like the neck's cells.
struct Cell {
  TouchArea* area;
  TouchButton* button;
};

Cell add_cell(scene::Node* parent, const std::string& name, render::Rect r, Log* log) {
  auto* area = parent->add<TouchArea>(name, r);
  auto* button = area->add<TouchButton>("TouchButton", render::Rect{0, 0, r.w, r.h});
  button->on_pressed = [log, name](const input::TouchEvent&) { log->push_back(name + " pressed"); };
  button->on_released = [log, name] { log->push_back(name + " released"); };
  area->on_input_event = [log, name](const input::TouchEvent& e) {
    log->push_back(name + " touched " + std::to_string(e.finger));
  };
  area->on_finger_entered = [log, name](const input::TouchEvent& e) {
    log->push_back(name + " entered " + std::to_string(e.finger));
  };
  return {area, button};
}

TEST(TouchRouting, ScreenSeesTheDownFirstThenTheButtonThenTheArea) {
  Log log;
  scene::SceneTree tree;
  auto* screen = tree.root()->add<LoggingScreen>(&log);
  add_cell(screen, "cell", {100, 100, 120, 192}, &log);
  down(tree, 0, {150, 150});
  EXPECT_EQ(log, (Log{"screen down 0", "cell pressed", "cell touched 0"}));
}

TEST(TouchRouting, ATouchButtonHandsOverTheTouchDownThatPressedIt) {
  scene::SceneTree tree;
  std::vector<input::TouchEvent> presses;
  for (float y : {0.0f, 200.0f}) {
    auto* b =
        tree.root()->add<TouchButton>("b" + std::to_string(int(y)), render::Rect{0, y, 100, 100});
    b->on_pressed = [&presses](const input::TouchEvent& e) { presses.push_back(e); };
  }
  down(tree, 3, {40, 230});
  down(tree, 1, {60, 20});
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].finger, 3);
  EXPECT_EQ(presses[0].position, Vec2(40, 230));
  EXPECT_EQ(presses[1].finger, 1);
  EXPECT_EQ(presses[1].position, Vec2(60, 20));
  EXPECT_EQ(presses[1].kind, Kind::Down);
}

TEST(TouchRouting, TouchButtonsFollowTheirOwnFingers) {
  Log log;
  scene::SceneTree tree;
  auto* screen = tree.root()->add<LoggingScreen>(&log);
  Cell a = add_cell(screen, "a", {0, 0, 100, 100}, &log);
  Cell b = add_cell(screen, "b", {0, 200, 100, 100}, &log);
  Cell c = add_cell(screen, "c", {0, 400, 100, 100}, &log);

  down(tree, 0, {50, 50});
  down(tree, 1, {50, 250});
  EXPECT_TRUE(a.button->is_pressed());
  EXPECT_TRUE(b.button->is_pressed());
  log.clear();

  // Finger 0 slides over b (held by finger 1) and on to c: neither is pressed by sliding in,
  // their areas report the finger entering, and a stays pressed far from the finger.
  move(tree, 0, {50, 250});
  move(tree, 0, {50, 450});
  EXPECT_EQ(log, (Log{"b entered 0", "c entered 0"}));
  EXPECT_TRUE(a.button->is_pressed());
  EXPECT_FALSE(c.button->is_pressed());
  EXPECT_EQ(a.button->finger(), 0);

  // Only the finger that pressed a button releases it.
  log.clear();
  up(tree, 1, {50, 250});
  EXPECT_EQ(log, (Log{"b released"}));
  EXPECT_TRUE(a.button->is_pressed());
  up(tree, 0, {50, 450});
  EXPECT_EQ(log, (Log{"b released", "a released"}));
  EXPECT_EQ(c.area->fingers_over().size(), 0u);
}

TEST(TouchRouting, ASecondFingerOnAHeldTouchButtonDoesNotPressItAgain) {
  Log log;
  scene::SceneTree tree;
  Cell a = add_cell(tree.root(), "a", {0, 0, 100, 100}, &log);
  down(tree, 0, {10, 10});
  down(tree, 1, {90, 90});
  up(tree, 1, {90, 90});
  EXPECT_EQ(log, (Log{"a pressed", "a touched 0", "a touched 1"}));
  EXPECT_TRUE(a.button->is_pressed());
}

TEST(TouchRouting, ATouchButtonScaledToNothingTakesNoTouches) {
  Log log;
  scene::SceneTree tree;
  Cell cell = add_cell(tree.root(), "cell", {0, 0, 120, 192}, &log);
  auto* harm = cell.area->add<TouchButton>("harmButton", render::Rect{0, 166, 120, 26});
  harm->on_pressed = [&](const input::TouchEvent&) { log.push_back("harm pressed"); };
  // The last visible cell: its button reaches down to the bar, the harmonic area is gone.
  cell.button->scale = {1, 0.5};
  harm->scale = {1, 0};
  down(tree, 0, {60, 170});
  EXPECT_EQ(log, (Log{"cell touched 0"}));
  up(tree, 0, {60, 170});
  down(tree, 0, {60, 70});
  EXPECT_EQ(log, (Log{"cell touched 0", "cell pressed", "cell touched 0"}));
}

TEST(TouchRouting, WhatIsDrawnOnTopDecidesWhoGetsTheTouch) {
  Log log;
  scene::SceneTree tree;
  auto* screen = tree.root()->add<scene::Node>("screen");
  Cell cell = add_cell(screen, "cell", render::FRAME, &log);
  // A dialog in a layer of its own, added before the screen's cell but drawn above it.
  auto* layer = tree.root()->add<scene::CanvasLayer>("dialog", 10);
  tree.root()->move_child(layer, 0);
  auto* ok = layer->add<Button>("ok", "OK", render::Rect{200, 600, 320, 96});
  int ok_pressed = 0;
  ok->on_pressed = [&] { ++ok_pressed; };

  tap(tree, {300, 640});
  EXPECT_EQ(ok_pressed, 1);
  EXPECT_TRUE(log.empty()) << "a button stops the touch from reaching the cell below";
  tap(tree, {300, 100});
  EXPECT_EQ(log, (Log{"cell pressed", "cell touched 0", "cell released"}));

  // Hidden and disabled: a hidden button takes nothing, a disabled one still covers what is below.
  log.clear();
  ok->set_disabled(true);
  tap(tree, {300, 640});
  EXPECT_EQ(ok_pressed, 1);
  EXPECT_TRUE(log.empty());
  layer->hide();
  tap(tree, {300, 640});
  EXPECT_EQ(log.size(), 3u);
  EXPECT_FALSE(cell.button->is_pressed());
}

TEST(TouchRouting, ButtonPressesOnlyWhenTheFingerLiftsOnIt) {
  scene::SceneTree tree;
  auto* b = tree.root()->add<Button>("btn", "Go", render::Rect{100, 100, 200, 100});
  int pressed = 0;
  b->on_pressed = [&] { ++pressed; };
  down(tree, 0, {150, 150});
  EXPECT_TRUE(b->shows_pressed());
  EXPECT_EQ(pressed, 0);
  move(tree, 0, {150, 400});
  EXPECT_FALSE(b->shows_pressed()) << "slid off: no longer shown pressed";
  up(tree, 0, {150, 400});
  EXPECT_EQ(pressed, 0);
  down(tree, 0, {150, 150});
  move(tree, 0, {150, 400});
  move(tree, 0, {160, 160});
  up(tree, 0, {160, 160});
  EXPECT_EQ(pressed, 1);
  // A finger sliding onto a button does not press it.
  down(tree, 0, {500, 500});
  move(tree, 0, {150, 150});
  up(tree, 0, {150, 150});
  EXPECT_EQ(pressed, 1);
}

TEST(TouchRouting, AControlListeningToItsInputGetsTheFingersDragsInItsOwnCoordinates) {
  scene::SceneTree tree;
  auto* holder = tree.root()->add<Control>("bar", render::Rect{100, 100, 400, 400});
  auto* knob = holder->add<Control>("volume_panel", render::Rect{50, 50, 100, 100});
  std::vector<std::string> seen;
  knob->on_gui_input = [&](const input::TouchEvent& e) {
    seen.push_back(std::to_string(int(e.kind)) + " " + std::to_string(int(e.position.x)) + "," +
                   std::to_string(int(e.position.y)));
  };
  down(tree, 0, {160, 170});
  move(tree, 0, {160, 10});  // far outside: still this finger's drag
  up(tree, 0, {160, 10});
  tap(tree, {400, 400});  // elsewhere
  EXPECT_EQ(seen, (std::vector<std::string>{"0 10,20", "1 10,-140", "2 10,-140"}));
}

TEST(TouchRouting, AScreenHandlerCanKeepATouchDownFromTheElements) {
  Log log;
  scene::SceneTree tree;
  class Swallower : public scene::Node {
   public:
    void _input(const input::InputEvent& e) override {
      if (std::holds_alternative<input::TouchEvent>(e)) tree()->set_input_as_handled();
    }
  };
  tree.root()->add<Swallower>();
  Cell a = add_cell(tree.root(), "a", {0, 0, 100, 100}, &log);
  tap(tree, {50, 50});
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(a.button->is_pressed());
}

TEST(TouchRouting, TheNeckIsTouchedThroughTheCameraAndTheBarIsNot) {
  Log log;
  scene::SceneTree tree;
  auto* screen = tree.root()->add<scene::Node>("guitar");
  auto* camera = screen->add<Camera>("Camera");
  auto* neck = screen->add<scene::Node>("neck");
  Cell cell = add_cell(neck, "cell", {300, 600, 120, 80}, &log);  // neck coordinates
  auto* bar = screen->add<scene::CanvasLayer>("neck_setup", 1);
  auto* btn = bar->add<Button>("btn", "", render::Rect{0, 1100, 200, 100});

  camera->zoom = {2.0, 2.0};  // twice as much neck in view
  camera->position = {360, 640};
  // The cell's neck rectangle (300..420, 600..680) is seen at 330..390, 620..660.
  render::Rect seen = cell.button->frame_rect();
  EXPECT_NEAR(seen.x, 330, 1e-9);
  EXPECT_NEAR(seen.y, 620, 1e-9);
  EXPECT_NEAR(seen.w, 60, 1e-9);
  EXPECT_NEAR(seen.h, 40, 1e-9);
  down(tree, 0, {300, 630});
  EXPECT_FALSE(cell.button->is_pressed()) << "the cell's neck position is not where it is seen";
  up(tree, 0, {300, 630});
  down(tree, 0, {350, 640});
  EXPECT_TRUE(cell.button->is_pressed());
  up(tree, 0, {350, 640});
  // The bar in its own layer ignores the view of the neck.
  EXPECT_NEAR(btn->frame_rect().y, 1100, 1e-9);
}

}  // namespace
}  // namespace tavrin::ui
