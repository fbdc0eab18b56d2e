#include <gtest/gtest.h>

#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "scenes/global/global.h"
#include "tests/support/temp_dir.h"

namespace tavrin::app {
namespace {

// A screen whose fret wires stand 90 units apart below a nut that is not a fret.
std::unique_ptr<scene::Node> neck_with_frets(double spacing) {
  auto screen = std::make_unique<scene::Node>("guitar");
  auto* container = screen->add<ui::Control>("frets");
  for (int i = 0; i < 5; ++i) {
    auto* wire = container->add<ui::Control>(std::to_string(i));
    wire->position = {0, i * spacing};
    if (i > 0) wire->add_to_group("frets");
  }
  return screen;
}

TEST(FretDistance, IsTheSecondWireOffsetAndTheSlideStepFourteenFrets) {
  test::TempDir dir;
  Global& g = create_global({dir.path(), "device"});
  scene::SceneTree tree;
  g.scene_tree = &tree;
  tree.register_screen("scenes/guitar", [] { return neck_with_frets(90); });
  ASSERT_TRUE(tree.change_scene("scenes/guitar"));
  tree.frame(1.0 / 60);
  g.get_current_fret_distance();
  EXPECT_DOUBLE_EQ(g.current_fret_distance, 90);
  EXPECT_DOUBLE_EQ(g.current_slide_step_by_fret_distance, 14 * 90);

  // A screen without fret wires leaves the last measurement alone.
  tree.register_screen("scenes/other", [] { return std::make_unique<scene::Node>("other"); });
  ASSERT_TRUE(tree.change_scene("scenes/other"));
  tree.frame(1.0 / 60);
  g.get_current_fret_distance();
  EXPECT_DOUBLE_EQ(g.current_fret_distance, 90);
  destroy_global();
}

}  // namespace
}  // namespace tavrin::app
