// The view of the neck: zoom is neck units per screen unit, position is the neck point in the
// middle of the view.

#include <gtest/gtest.h>

#include "platform/ui/camera.h"

namespace tavrin::ui {
namespace {

TEST(Camera, ConvertsBetweenScreenAndNeckWithZoomAndPosition) {
  struct Case {
    Vec2 zoom, position, screen, neck;
  };
  const Case cases[] = {
      {{1, 1}, {360, 640}, {360, 640}, {360, 640}},  // the default view shows the neck as laid out
      {{1, 1}, {360, 640}, {0, 0}, {0, 0}},
      {{2, 2}, {360, 640}, {0, 0}, {-360, -640}},    // zoom 2: twice as much neck in view
      {{0.5, 0.5}, {360, 640}, {0, 0}, {180, 320}},  // zoom 0.5: closer
      {{1, 1.5}, {360, 900}, {360, 1280}, {360, 1860}},
      {{1.2, 1.2}, {100, 2000}, {360, 640}, {100, 2000}},  // the centre always shows position
  };
  for (const Case& c : cases) {
    Camera cam;
    cam.zoom = c.zoom;
    cam.position = c.position;
    Vec2 neck = cam.screen_to_neck(c.screen);
    EXPECT_NEAR(neck.x, c.neck.x, 1e-9);
    EXPECT_NEAR(neck.y, c.neck.y, 1e-9);
    Vec2 back = cam.neck_to_screen(neck);
    EXPECT_NEAR(back.x, c.screen.x, 1e-9);
    EXPECT_NEAR(back.y, c.screen.y, 1e-9);
  }
}

TEST(Camera, TheBottomBarEdgeSeenOnTheNeck) {
  // With a bar 240 units high the neck's y at the bar's top edge is (1280 - 240) z + c - 640 z.
  for (double z : {0.8, 1.0, 1.7}) {
    for (double c : {640.0, 900.0}) {
      Camera cam;
      cam.zoom = {z, z};
      cam.position = {360, c};
      EXPECT_NEAR(cam.screen_to_neck({0, 1280 - 240}).y, (1280 - 240) * z + (c - 640 * z), 1e-9);
    }
  }
  Camera cam;
  cam.zoom = {2, 2};
  render::Rect r = cam.visible_neck_rect();
  EXPECT_NEAR(r.w, 1440, 1e-9);
  EXPECT_NEAR(r.y, -640, 1e-9);
}

}  // namespace
}  // namespace tavrin::ui
