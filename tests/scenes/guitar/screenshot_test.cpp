// The screen drawn offscreen for both playing types and both bars, saved under guitar_shots/ for
// a look; the pressed cell must glow in the accent colour and a harmonic press in white.

#include <cstdlib>
#include <filesystem>

#include "platform/render/offscreen.h"
#include "platform/ui/theme.h"
#include "tests/scenes/guitar/guitar_fixture.h"
#include "tests/scenes/offscreen_shots.h"

namespace tavrin::test {
namespace {

TEST_F(GuitarTest, BothTypesAndBothBarsDrawAPlayableNeck) {
  render::OffscreenFrame frame(shot_font());
  ASSERT_TRUE(frame.ok());
  std::filesystem::create_directories("guitar_shots");
  struct Case {
    const char* name;
    int type;
    bool expand;
  };
  for (const Case& c : {Case{"electric_compact", app::Global::GITAR_LISTRIK, false},
                        Case{"electric_expanded", app::Global::GITAR_LISTRIK, true},
                        Case{"fingerstyle_compact", app::Global::GITAR_FINGERSTYLE, false},
                        Case{"fingerstyle_expanded", app::Global::GITAR_FINGERSTYLE, true}}) {
    SCOPED_TRACE(c.name);
    store([&](Value& s) {
      s["app_mode"] = c.type;
      s["expand"] = c.expand;
    });
    app::Guitar* guitar = open();
    const Vec2 pressed = guitar->grip(2, 2)->find<ui::Control>("senar_glow")->frame_rect().center();
    const Vec2 harmonic =
        guitar->grip(4, 3)->find<ui::Control>("senar_harm_glow")->frame_rect().center();
    down(0, cell_point(2, 2));
    down(1, harmonic_point(4, 3));
    frames(2);
    tree->draw(frame.begin_frame());
    frame.end_frame();
    std::string error;
    EXPECT_TRUE(frame.save_png(std::string("guitar_shots/") + c.name + ".png", &error)) << error;
    EXPECT_LT(
        color_distance(frame.pixel(int(pressed.x) + 8, int(pressed.y) + 8), ui::theme::ACCENT), 40);
    EXPECT_LT(color_distance(frame.pixel(int(harmonic.x) + 8, int(harmonic.y) + 8),
                             render::Color::hex(0xFFFFFF)),
              40);
    // The bar is drawn over the neck in the stage's panel colour.
    EXPECT_LT(color_distance(frame.pixel(360, 1275), ui::theme::PANEL), 30);
    up(0);
    up(1);
  }
}

}  // namespace
}  // namespace tavrin::test
