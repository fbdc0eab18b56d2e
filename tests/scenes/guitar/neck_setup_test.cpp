// The neck setup on the screen itself: switching drag targets, which finger drags, and how far the
// scroll reaches at any spacing and zoom.

#include "scenes/guitar/neck_setup_widgets.h"
#include "tests/scenes/guitar/guitar_fixture.h"

namespace tavrin::test {
namespace {

using app::Guitar;

class NeckSetupTest : public GuitarTest {
 public:
  Guitar* open_fretboard() {
    Guitar* guitar = open();
    tap("neck_setup/buttons/gui/btn_neck_setup");
    tap("neck_setup/setup/btn_fretboard");
    return guitar;
  }
  ui::Slider* slider(const char* name) {
    return node<ui::Slider>(std::string("neck_setup/setup/") + name);
  }
  // A drag on the panel's empty right margin.
  void drag(int finger, Vec2 from, Vec2 to) {
    down(finger, from);
    move(finger, to);
  }
  static constexpr double MARGIN_X = 695;
};

TEST_F(NeckSetupTest, ASecondTargetTakesOverTheDragsAndReleasesTheFirst) {
  Guitar* guitar = open_fretboard();
  tap("neck_setup/setup/btn_fret_range");
  auto* hint = node<app::DragHint>("neck_setup/setup_guide");
  EXPECT_TRUE(hint->is_playing());
  tap("neck_setup/setup/btn_camera_zoom");
  EXPECT_FALSE(node<ui::ToggleButton>("neck_setup/setup/btn_fret_range")->pressed());
  EXPECT_EQ(guitar->neck_setup().setting_mode(), Guitar::SET_CAMERA_ZOOM);
  // 256 up: the slider by 0.5, z by 0.1; the fret range stays.
  drag(0, {MARGIN_X, 800}, {MARGIN_X, 544});
  EXPECT_NEAR(slider("camera_zoom")->value(), 0.5, 1e-9);
  EXPECT_NEAR(guitar->camera()->zoom.y, 1.1, 1e-9);
  EXPECT_DOUBLE_EQ(slider("fret_range")->value(), 0);
  EXPECT_FALSE(hint->visible());
  up(0);
  tap("neck_setup/setup/btn_camera_posx");
  EXPECT_EQ(hint->find<scene::AnimationPlayer>("anim")->current_animation(),
            app::DragHint::LEFT_RIGHT);
}

TEST_F(NeckSetupTest, OnlyTheLatestFingerDragsAndASliderKeepsItsOwnDrag) {
  open_fretboard();
  tap("neck_setup/setup/btn_fret_range");
  drag(0, {MARGIN_X, 300}, {MARGIN_X, 340});
  EXPECT_DOUBLE_EQ(slider("fret_range")->value(), 40);
  // A second finger lands: the first one's drags no longer measure from a touch-down not theirs.
  down(1, {MARGIN_X, 900});
  move(0, {MARGIN_X, 600});
  EXPECT_DOUBLE_EQ(slider("fret_range")->value(), 40);
  move(1, {MARGIN_X, 910});
  EXPECT_DOUBLE_EQ(slider("fret_range")->value(), 50);
  up(1);
  up(0);
  // Dragging the zoom slider itself does not also widen the frets.
  auto* zoom = slider("camera_zoom");
  const Vec2 on_zoom = zoom->frame_rect().center();
  drag(2, on_zoom, on_zoom + Vec2{60, 40});
  EXPECT_GT(zoom->value(), 1.25);
  EXPECT_DOUBLE_EQ(slider("fret_range")->value(), 50);
  up(2);
}

TEST_F(NeckSetupTest, TheScrollReachesTheLastFretAtAnySpacingAndZoomAndNoFurther) {
  Guitar* guitar = open_fretboard();
  const double bar_top = 1280 - guitar->bar_height();
  for (double range : {0.0, 96.0})
    for (double zoom : {0.0, 2.5}) {
      SCOPED_TRACE(std::to_string(range) + " " + std::to_string(zoom));
      slider("fret_range")->set_value(range);
      slider("camera_zoom")->set_value(zoom);
      slider("camera_posy")->set_value(1e6);
      const double d = 192 + range, z = 1 + zoom / 5;
      // The last wire shows above the bar with half a space of board below it.
      const double last = node<ui::Control>("frets/25")->frame_rect().y;
      EXPECT_NEAR(last, bar_top - d / 2 / z, 1e-6);
      // And the background covers the whole view.
      const render::Rect bg = node<ui::Control>("bg")->frame_rect();
      EXPECT_LE(bg.y, 0.0);
      EXPECT_GE(bg.y + bg.h, 1280.0);
      // The bottom cell shown on each string is the one that space belongs to.
      EXPECT_TRUE(guitar->grip(1, 24)->visible());
      EXPECT_DOUBLE_EQ(g().current_fret_distance, d);
    }
}

}  // namespace
}  // namespace tavrin::test
