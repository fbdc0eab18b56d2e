// The neck's scroll and the fret positions A to D with one mouse and a keyboard: S holds the
// scroll as a finger on its button does and A to D press the letters shown; where no touch screen
// plays, a click on the scroll button keeps the letters up until the next click, a letter's
// glide, a panel or the back request. On a touch screen a tap shows them only while it lasts.

#include "platform/os/system_services.h"
#include "platform/ui/slider.h"
#include "scenes/guitar/neck_setup_widgets.h"
#include "tests/scenes/guitar/guitar_fixture.h"

namespace tavrin::test {
namespace {

using app::Global;

constexpr const char* SCROLL = "neck_setup/buttons/btn_change_camera_posy";
constexpr const char* GROUP = "neck_setup/buttons/fretpos_shortcut";

class FretPositionsByMouse : public GuitarTest {
 protected:
  void key(input::Key k, bool pressed) {
    tree->handle_input(input::KeyEvent{k, pressed, false});
    frames();
  }
  bool letters_up() { return node<ui::Control>(GROUP)->is_visible_in_tree(); }
  double scroll() { return node<ui::Slider>("neck_setup/setup/camera_posy")->value(); }
  double stored_scroll() {
    g().load_appdata();
    return g().appdata["settings"]["neck_setup"]["neck_position"].as_vec2().y;
  }
  // The mouse dragged sideways across the middle of the neck.
  void drag_neck(double dx) {
    down(0, {360, 500});
    frames();
    move(0, {360 + dx, 500});
    frames();
    up(0, {360 + dx, 500});
    frames();
  }
};

TEST_F(FretPositionsByMouse, HoldingSScrollsUnderTheMouseAndTheLettersJump) {
  open();
  const double start = scroll();
  key(input::Key::LetterS, true);
  EXPECT_TRUE(letters_up());
  EXPECT_EQ(g().app_mode, Global::NECK_SETUP_MODE);
  EXPECT_TRUE(node<ui::Control>(SCROLL)->shows_pressed());
  drag_neck(-100);
  EXPECT_DOUBLE_EQ(scroll(), start + 200);
  // B glides to its stored place; A is the letter here, not Auto's hold.
  key(input::Key::LetterB, true);
  key(input::Key::LetterB, false);
  frames(20);
  EXPECT_DOUBLE_EQ(scroll(), 1812);
  key(input::Key::LetterA, true);
  EXPECT_FALSE(g().autostrum_mode);
  key(input::Key::LetterA, false);
  frames(20);
  EXPECT_DOUBLE_EQ(scroll(), 1400);
  key(input::Key::LetterS, false);
  EXPECT_FALSE(letters_up());
  EXPECT_EQ(g().app_mode, Global::SOLO_MODE);
  EXPECT_DOUBLE_EQ(stored_scroll(), 1400);

  // Without the scroll, A holds Auto as before and the neck stays.
  store([](Value& s) { s["autostrum"]["active"] = true; });
  key(input::Key::LetterA, true);
  EXPECT_TRUE(g().autostrum_mode);
  key(input::Key::LetterA, false);
  EXPECT_FALSE(g().autostrum_mode);
  EXPECT_DOUBLE_EQ(scroll(), 1400);
}

TEST_F(FretPositionsByMouse, AClickKeepsTheLettersUpUntilALetterGlides) {
  open();
  tap(SCROLL);
  EXPECT_TRUE(letters_up());
  EXPECT_EQ(g().app_mode, Global::NECK_SETUP_MODE);
  EXPECT_TRUE(node<ui::Control>(SCROLL)->shows_pressed()) << "lit while it stays on";
  // The mouse now scrolls the neck wherever it drags, and the cells stay silent.
  const double before = scroll();
  drag_neck(-50);
  EXPECT_DOUBLE_EQ(scroll(), before + 100);
  EXPECT_TRUE(letters_up());
  down(0, cell_point(3, 1));
  EXPECT_FALSE(screen()->grip(3, 1)->senar->is_playing());
  up(0);
  frames();
  EXPECT_TRUE(letters_up());
  tap(std::string(GROUP) + "/button_2");
  frames(20);
  EXPECT_DOUBLE_EQ(scroll(), 2772);
  EXPECT_FALSE(letters_up());
  EXPECT_EQ(g().app_mode, Global::SOLO_MODE);
  EXPECT_FALSE(node<ui::Control>(SCROLL)->shows_pressed());
  EXPECT_DOUBLE_EQ(stored_scroll(), 2772);
  // The neck plays again.
  down(0, cell_point(3, 1));
  EXPECT_TRUE(screen()->grip(3, 1)->senar->is_playing());
  up(0);
}

TEST_F(FretPositionsByMouse, AClicksScrollEndsWithTheNextClickTheBackRequestOrAPanel) {
  struct Case {
    const char* name;
    std::function<void(FretPositionsByMouse&)> end;
    bool exit_dialog;   // what the back request would have opened otherwise stays away
    const char* panel;  // shows afterwards
  };
  const Case cases[] = {
      {"a second click", [](FretPositionsByMouse& t) { t.tap(SCROLL); }, false, nullptr},
      {"the back request",
       [](FretPositionsByMouse& t) {
         t.tree->handle_input(input::BackRequest{});
         t.frames(2);
       },
       false, nullptr},
      {"the preset panel",
       [](FretPositionsByMouse& t) { t.tap("neck_setup/buttons/gui/btn_preset"); }, false,
       "neck_setup/preset_container"},
      {"the settings panel",
       [](FretPositionsByMouse& t) { t.tap("neck_setup/buttons/gui/btn_neck_setup"); }, false,
       "neck_setup/setup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    tap(SCROLL);
    ASSERT_TRUE(letters_up());
    c.end(*this);
    EXPECT_FALSE(letters_up());
    EXPECT_FALSE(node<ui::Control>(SCROLL)->shows_pressed());
    EXPECT_EQ(node<scene::Node>("exit_dialog") != nullptr, c.exit_dialog);
    if (c.panel) {
      EXPECT_TRUE(node<ui::Control>(c.panel)->is_visible_in_tree());
    } else {
      EXPECT_EQ(g().app_mode, Global::SOLO_MODE);
    }
  }
}

TEST_F(FretPositionsByMouse, OnATouchScreenATapShowsTheLettersOnlyWhileItLasts) {
  os::install_services(os::make_headless_services([] {}, true));
  open();
  tap(SCROLL);
  EXPECT_FALSE(letters_up());
  EXPECT_EQ(g().app_mode, Global::SOLO_MODE);
  // A hold, the neck dragged and let go, is a hold anywhere.
  os::install_services(os::make_headless_services([] {}, false));
  const Vec2 at = centre_of(SCROLL);
  down(3, at);
  frames();
  move(3, at + Vec2{-40, 0});
  frames();
  up(3, at + Vec2{-40, 0});
  frames();
  EXPECT_FALSE(letters_up());
  EXPECT_EQ(g().app_mode, Global::SOLO_MODE);
}

}  // namespace
}  // namespace tavrin::test
