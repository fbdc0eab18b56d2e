// The pad drawn offscreen, saved under chord_pad_shots/ for a look: blocks with names, numbers and
// note labels, a struck string glowing in the accent colour, the edit menu and delete mode.

#include <cstdlib>
#include <filesystem>

#include "platform/render/offscreen.h"
#include "platform/ui/theme.h"
#include "tests/scenes/chord_pad/chord_pad_fixture.h"
#include "tests/scenes/offscreen_shots.h"

namespace tavrin::test {
namespace {

// Only the glow is checked by pixel; the other two shots are just saved, failing only if the PNG
// can't be written.
TEST_F(ChordPadTest, EightBlocksReadClearlyAndAStruckStringGlows) {
  render::OffscreenFrame frame(shot_font());
  ASSERT_TRUE(frame.ok());
  std::filesystem::create_directories("chord_pad_shots");
  // Stored before the pad opens, since its blocks are built from the document. Frets run from
  // string 6 to string 1, -1 muted and 0 open; others shift with the base fret, so fret 1 at base
  // 4 sounds at fret 4.
  store_pad({{"Cmajor_1", chord_record(C_MAJOR, 1)},
             {"Fmajor_1", chord_record({1, 3, 3, 2, 1, 1}, 1, "F")},
             {"Dminor_1", chord_record({-1, -1, 0, 2, 3, 1}, 1, "D", "minor")},
             {"Gmajor_1", chord_record(G_MAJOR, 1, "G")},
             {"Csharpmmaj7b5_4", chord_record({-1, 1, 2, 1, 1, -1}, 4, "Csharp", "mmaj7b5")},
             {"Eminor_2", chord_record({0, 1, 1, 3, 4, 2}, 2, "E", "minor")},
             {"Bbmaj9_1", chord_record({-1, 1, 0, 2, 1, 1}, 1, "Bb", "maj9")},
             {"My chord_x", chord_record(E_MAJOR, 1, "", "")}});
  open_pad();
  // Fatal, because string_point dereferences the string it looks up.
  ASSERT_EQ(pad()->blocks().size(), 8u);
  down(0, string_point(0, 3));
  frames(3);
  // Draws the tree as it stands without advancing it, so frames must run before each shot.
  auto shoot = [&](const char* name) {
    tree->draw(frame.begin_frame());
    frame.end_frame();
    std::string error;
    EXPECT_TRUE(frame.save_png(std::string("chord_pad_shots/") + name + ".png", &error)) << error;
  };
  shoot("pad");
  // Reads the frame just shot, while the finger still holds the string at half height; the sample
  // sits higher up, at 15%.
  const render::Rect lit = string_of(0, 3)->frame_rect();
  EXPECT_LT(color_distance(frame.pixel(int(lit.x + lit.w / 2), int(lit.y + lit.h * 0.15)),
                           ui::theme::ACCENT),
            60);
  up(0);
  tap("buttons/btn_menu_edit");
  tap("buttons/btn_edit_chord");
  frames(10);
  shoot("delete_mode");
  // Eight chords fill the board, so a ninth is refused.
  tap("buttons/btn_add_chord");
  frames(10);
  shoot("add_menu_full");
}

}  // namespace
}  // namespace tavrin::test
