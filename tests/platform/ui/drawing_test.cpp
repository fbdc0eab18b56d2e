// What a frame draws, and what the tree dump reports of each element.

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/frame.h"
#include "platform/scene/canvas_layer.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/camera.h"
#include "platform/ui/label.h"
#include "platform/ui/node_info.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/theme.h"
#include "platform/ui/toggle_button.h"
#include "tests/platform/ui/recording_canvas.h"
#include "tests/platform/ui/touch_helpers.h"

namespace tavrin::ui {
namespace {

using test::RecordingCanvas;

// Children are placed relative to their parent, so the label's text starts at x 100 + 20 = 120.
// Its height within the label depends on the font, so y is only checked to be inside the label,
// 210 to 270.
TEST(Drawing, ElementsDrawAtTheirFramePlaceAndHiddenOnesNotAtAll) {
  scene::SceneTree tree;
  auto* panel = tree.root()->add<Panel>("panel", render::Rect{100, 200, 400, 300});
  auto* label = panel->add<Label>("title", "Presets", render::Rect{20, 10, 300, 60});
  auto* hidden = tree.root()->add<Control>("box");
  hidden->add<Label>("gone", "Hidden");
  hidden->hide();
  RecordingCanvas canvas;
  tree.draw(canvas);
  EXPECT_EQ(canvas.ops.front().kind, "clear");
  EXPECT_EQ(canvas.ops.front().color, theme::STAGE);
  const auto* text = canvas.find_text("Presets");
  ASSERT_NE(text, nullptr);
  EXPECT_NEAR(text->rect.x, 120, 1e-9);
  EXPECT_GT(text->rect.y, 210);
  EXPECT_LT(text->rect.y, 270);
  EXPECT_EQ(canvas.find_text("Hidden"), nullptr);

  // Scaled rows draw stretched; opacity fades the children too.
  panel->scale = {1, 2};
  panel->opacity = 0.5;
  // find_text() returns the first match, so without this it would give the text of the first frame
  // again.
  canvas.reset();
  tree.draw(canvas);
  text = canvas.find_text("Presets");
  ASSERT_NE(text, nullptr);
  EXPECT_NEAR(text->size, label->font_size * 2, 1e-9);
  // The label takes on its panel's opacity: half of 255 is 127.5, which comes out as 128.
  EXPECT_EQ(text->color.a, 128);
}

TEST(Drawing, LayersDrawAboveTheScreenWhateverTheirPlaceInTheTree) {
  scene::SceneTree tree;
  auto* popup = tree.root()->add<scene::CanvasLayer>("popup", 50);
  popup->add<Label>("text", "Saved", render::Rect{0, 0, 720, 80});
  auto* screen = tree.root()->add<scene::Node>("guitar");
  screen->add<Label>("caption", "Neck", render::Rect{0, 0, 720, 80});
  RecordingCanvas canvas;
  tree.draw(canvas);
  // The place in ops is the order of drawing, so a higher index means drawn later and on top. The
  // popup comes first in the tree, and only its layer of 50 can put it last.
  size_t neck = 0, saved = 0;
  for (size_t i = 0; i < canvas.ops.size(); ++i) {
    if (canvas.ops[i].text == "Neck") neck = i;
    if (canvas.ops[i].text == "Saved") saved = i;
  }
  EXPECT_GT(saved, neck);
}

// The bar's button spans the full width at y 1100 to 1280, so both taps are on it. The dialog's
// layer of 20 is above the bar's 1, and that order has to hold for touches as well as for drawing.
TEST(Drawing, ADialogWithALayerOfItsOwnCoversTheScreensBar) {
  scene::SceneTree tree;
  auto* screen = tree.root()->add<Control>("guitar", render::FRAME);
  auto* bar = screen->add<scene::CanvasLayer>("neck_setup", 1);
  auto* bar_button = bar->add<Button>("btn_preset", "Preset", render::Rect{0, 1100, 720, 180});
  auto* dialog = screen->add<ColorRect>("exit_dialog", render::FRAME);
  dialog->layer = 20;
  auto* exit = dialog->add<Button>("bt_exit", "Exit", render::Rect{200, 1120, 320, 96});
  int bar_presses = 0, exits = 0;
  bar_button->on_pressed = [&] { ++bar_presses; };
  exit->on_pressed = [&] { ++exits; };
  test::tap(tree, {360, 1160});
  test::tap(tree, {100, 1160});  // beside the dialog's button: the backdrop takes it
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(bar_presses, 0);
  RecordingCanvas canvas;
  tree.draw(canvas);
  size_t preset = 0, exit_text = 0;
  for (size_t i = 0; i < canvas.ops.size(); ++i) {
    if (canvas.ops[i].text == "Preset") preset = i;
    if (canvas.ops[i].text == "Exit") exit_text = i;
  }
  EXPECT_GT(exit_text, preset);
}

TEST(Drawing, ANodeSeenThroughTheCameraIsDrawnZoomed) {
  scene::SceneTree tree;
  auto* screen = tree.root()->add<scene::Node>("guitar");
  auto* cam = screen->add<Camera>();
  auto* cell = screen->add<Panel>("cell", render::Rect{360, 640, 100, 200});
  cell->shadow = false;
  // The camera's centre is at its default of 360, 640, exactly the cell's corner, so the corner
  // stays put. The sizes are divided by the zoom: 100 / 0.5 = 200 and 200 / 0.5 = 400.
  cam->zoom = {0.5, 0.5};
  RecordingCanvas canvas;
  tree.draw(canvas);
  // The loop below passes over other kinds of drawing, so this count is what makes sure that it
  // checks one panel and not none.
  ASSERT_EQ(canvas.count_of("rounded"), 1u);
  for (const auto& op : canvas.ops) {
    if (op.kind != "rounded") continue;
    EXPECT_NEAR(op.rect.x, 360, 1e-9);
    EXPECT_NEAR(op.rect.w, 200, 1e-9);
    EXPECT_NEAR(op.rect.h, 400, 1e-9);
  }
}

// A player must see at a glance whether a button is held, switched on or out of use.
TEST(Drawing, HeldSwitchedOnAndDisabledButtonsEachLookTheirOwn) {
  // The two colours a player can tell the states apart by: the button's face and its text. Two
  // states count as alike only if both colours are equal.
  struct Look {
    render::Color face, ink;
    bool operator==(const Look&) const = default;
  };
  enum class State { Idle, Held, Disabled, ToggledOn, ToggledOnDisabled };
  // Builds a new tree for each state, so nothing carries over. Held is a touch-down with no lift,
  // drawn while the finger is still on the button.
  auto look_of = [](State state) {
    scene::SceneTree tree;
    auto* toggle = tree.root()->add<ToggleButton>("btn", "Loop", render::Rect{100, 100, 200, 96});
    if (state == State::ToggledOn || state == State::ToggledOnDisabled) toggle->set_pressed(true);
    if (state == State::Disabled || state == State::ToggledOnDisabled) toggle->set_disabled(true);
    if (state == State::Held) test::down(tree, 0, {200, 148});
    RecordingCanvas canvas;
    tree.draw(canvas);
    Look look{};
    for (const auto& op : canvas.ops) {
      // The width picks out the button's own face from other rounded shapes in the frame.
      if (op.kind == "rounded" && op.rect.w == 200) look.face = op.color;
      if (op.kind == "text" && op.text == "Loop") look.ink = op.color;
    }
    return look;
  };
  const std::vector<State> states = {State::Idle, State::Held, State::Disabled, State::ToggledOn,
                                     State::ToggledOnDisabled};
  for (size_t i = 0; i < states.size(); ++i) {
    // Starting at i + 1 compares each pair once and no state with itself: 10 pairs for the 5
    // states.
    for (size_t j = i + 1; j < states.size(); ++j) {
      SCOPED_TRACE(testing::Message() << "states " << i << " and " << j);
      EXPECT_FALSE(look_of(states[i]) == look_of(states[j]));
    }
  }
  // Out of use reads as faded, whatever the state.
  EXPECT_LT(look_of(State::Disabled).ink.a, look_of(State::Idle).ink.a);
  EXPECT_LT(look_of(State::ToggledOnDisabled).face.a, look_of(State::ToggledOn).face.a);
}

// The full text is 16 characters, 176 units, so it fits in 180. In 150, "delete my take" would
// need 154, so "take" moves down. "delete a.wav" fits in 140 with 132, and the "?" stays with it
// although the line then reaches 154, because it may not start a line. A newline breaks at any
// width.
TEST(Drawing, WrappedTextBreaksAtSpacesButNeverStartsALineWithAClosingMark) {
  RecordingCanvas canvas;  // every character 0.55 x size wide: 11 units at size 20
  struct Case {
    std::string text;
    double width;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases{
      {"delete my take ?", 180, {"delete my take ?"}},
      {"delete my take ?", 150, {"delete my", "take ?"}},
      {"delete a.wav ?", 140, {"delete a.wav ?"}},
      {"one two\nthree", 1000, {"one two", "three"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " in " + std::to_string(c.width));
    EXPECT_EQ(wrap_text(canvas, c.text, 20, c.width), c.lines);
  }
}

TEST(NodeInfo, ReportsTheElementAsDrawn) {
  scene::SceneTree tree;
  auto* screen = tree.root()->add<scene::Node>("setting");
  auto* row = screen->add<Control>("row", render::Rect{0, 100, 720, 200});
  row->scale = {1, 1.5};
  auto* toggle = row->add<ToggleButton>("btn_hand", "Left\thand", render::Rect{10, 20, 200, 96});
  toggle->set_pressed(true);
  toggle->set_disabled(true);

  // The place and size are those on the screen. The row's scale stretches what is inside it: y is
  // 100 + 20 * 1.5 = 130 and the height is 96 * 1.5 = 144.
  NodeInfo info = describe_node(*toggle);
  EXPECT_EQ(info.type, "ToggleButton");
  EXPECT_TRUE(info.visible);
  EXPECT_DOUBLE_EQ(info.x, 10);
  EXPECT_DOUBLE_EQ(info.y, 130);
  EXPECT_DOUBLE_EQ(info.h, 144);
  EXPECT_TRUE(info.pressed);
  EXPECT_TRUE(info.disabled);
  row->hide();
  EXPECT_FALSE(describe_node(*toggle).visible) << "hidden with its ancestor";
  // The toggle's own flag is untouched by hiding the row. visible() gives that flag, while
  // describe_node() also looks at the ancestors.
  EXPECT_TRUE(toggle->visible());

  // One line per node, parents first: path, type, visible, x, y, width, height, text, pressed,
  // disabled. Tabs separate the columns, so the tab in the button's text is written as a backslash
  // and a "t". A plain node has no rectangle and gives zeros.
  std::string dump = tree_dump(*screen);
  EXPECT_EQ(dump,
            "/root/setting\tNode\t1\t0\t0\t0\t0\t\t0\t0\n"
            "/root/setting/row\tControl\t0\t0\t100\t720\t300\t\t0\t0\n"
            "/root/setting/row/btn_hand\tToggleButton\t0\t10\t130\t200\t144\tLeft\\thand\t1\t1\n");
}

}  // namespace
}  // namespace tavrin::ui
