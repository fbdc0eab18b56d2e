// Finger indices, drag coalescing, the desktop's tilt keys and SDL's events as the app sees them.

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/input/finger_tracker.h"
#include "platform/input/sdl_input.h"
#include "platform/input/tilt_keys.h"
#include "platform/input/touch_coalescer.h"

namespace tavrin::input {
namespace {

// Finger ids are arbitrary numbers, negative and very large ones included, and only the small
// index matters to the app. up returns the index the finger had, so its lift can still be
// reported, and nothing for a finger that is not down.
TEST(FingerTracker, EachNewFingerTakesTheSmallestFreeIndex) {
  FingerTracker t;
  EXPECT_EQ(t.down(9001), 0);
  EXPECT_EQ(t.down(-5), 1);
  EXPECT_EQ(t.down(77), 2);
  EXPECT_EQ(t.down(-5), 1) << "a finger already down keeps its index";
  EXPECT_EQ(t.up(9001), 0);
  EXPECT_EQ(t.index_of(9001), std::nullopt);
  EXPECT_EQ(t.down(123456789012345), 0) << "the freed index is reused first";
  EXPECT_EQ(t.down(5), 3);
  EXPECT_EQ(t.up(77), 2);
  EXPECT_EQ(t.up(77), std::nullopt);
  // Indices 0, 1 and 3 are held at this point, so the gap at 2 is filled before 4 is used.
  EXPECT_EQ(t.down(6), 2);
  EXPECT_EQ(t.index_of(5), 3);
}

TEST(FingerTracker, RefusesFingersBeyondTheLimit) {
  FingerTracker t;
  // Ids 1000 onwards take indices 0 onwards, so id 1005 holds index 5. Lifting it below makes that
  // the one free index, which the finger refused before then gets.
  for (int i = 0; i < FingerTracker::MAX_FINGERS; ++i) EXPECT_EQ(t.down(1000 + i), i);
  EXPECT_EQ(t.down(1), std::nullopt);
  t.up(1005);
  EXPECT_EQ(t.down(1), 5);
}

using Kind = TouchEvent::Kind;

TEST(TouchCoalescer, KeepsOneDragPerFingerAtTheLatestPositionAndEveryDownAndUp) {
  TouchCoalescer c;
  c.push({Kind::Down, 0, {10, 10}});
  for (int i = 1; i <= 5; ++i) c.push({Kind::Move, 0, {10.0 + i, 10}});
  c.push({Kind::Down, 1, {300, 300}});
  c.push({Kind::Move, 1, {310, 300}});
  c.push({Kind::Move, 0, {40, 10}});
  c.push({Kind::Move, 1, {320, 300}});
  auto out = c.take();
  // Ten events went in and four come out. The five early drags of finger 0 are replaced by its
  // later one at 40, which stands after the second finger's Down; both Downs are kept.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].kind, Kind::Down);
  EXPECT_EQ(out[1].kind, Kind::Down);
  EXPECT_EQ(out[1].finger, 1);
  EXPECT_EQ(out[2].finger, 0);
  EXPECT_EQ(out[2].position, (Vec2{40, 10}));
  EXPECT_EQ(out[3].finger, 1);
  EXPECT_EQ(out[3].position, (Vec2{320, 300}));
  EXPECT_TRUE(c.empty());

  // A drag before a lift stays before it: the finger lifts where it was.
  c.push({Kind::Move, 0, {50, 10}});
  c.push({Kind::Up, 0, {50, 10}});
  c.push({Kind::Down, 0, {500, 500}});
  c.push({Kind::Move, 0, {510, 500}});
  c.push({Kind::Move, 0, {520, 500}});
  out = c.take();
  // The drag to 50 is not merged with the later ones although the finger index is the same: the Up
  // and the Down between them keep the two touches apart. Only the drags to 510 and 520 become
  // one.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].position, (Vec2{50, 10}));
  EXPECT_EQ(out[1].kind, Kind::Up);
  EXPECT_EQ(out[3].position, (Vec2{520, 500}));
}

TEST(TouchCoalescer, AWholeOffsetGestureMovesTheSameAtAnyDragRate) {
  // A gesture that adds (position - start) at every drag it is given, fed once per frame.
  auto travel = [](int drags_per_frame) {
    TouchCoalescer c;
    double applied = 0, start = 0;
    c.push({Kind::Down, 0, {0, 0}});
    for (int frame = 1; frame <= 10; ++frame) {
      for (int d = 1; d <= drags_per_frame; ++d)
        c.push({Kind::Move, 0, {0, (frame - 1) * 10.0 + 10.0 * d / drags_per_frame}});
      // take is called once a frame and yields only that frame's last drag, which ends at 10 *
      // frame at every rate. The sum is then 10 + 20 + ... + 100 = 550, whereas adding up every
      // raw drag would make the gesture travel further the more drags arrive.
      for (const TouchEvent& e : c.take())
        if (e.kind == Kind::Move) applied += e.position.y - start;
    }
    return applied;
  };
  EXPECT_DOUBLE_EQ(travel(1), travel(8));
  EXPECT_DOUBLE_EQ(travel(1), travel(3));
}

// The tilt changes only in advance, by 3 a second for as long as a key is held: 60 steps of 1/60 s
// give 3.0, and half a second of Down takes 1.5 off again. key itself only notes the state and
// returns whether the key is one it uses, so Left gives false.
TEST(TiltKeys, HoldingUpOrDownTiltsAtThreePerSecondAndHomeLevels) {
  Accelerometer a;
  TiltKeys keys;
  EXPECT_TRUE(keys.key(Key::Up, true));
  for (int i = 0; i < 60; ++i) keys.advance(1.0 / 60, a);
  EXPECT_NEAR(a.y(), 3.0, 1e-9);
  keys.key(Key::Up, false);
  for (int i = 0; i < 60; ++i) keys.advance(1.0 / 60, a);
  EXPECT_NEAR(a.y(), 3.0, 1e-9) << "released: the tilt stays";
  keys.key(Key::Down, true);
  for (int i = 0; i < 30; ++i) keys.advance(1.0 / 60, a);
  EXPECT_NEAR(a.y(), 1.5, 1e-9);
  keys.key(Key::Down, false);
  keys.key(Key::Home, true);
  keys.advance(1.0 / 60, a);
  // An exact comparison, since Home sets the tilt to zero in a single step instead of counting it
  // down.
  EXPECT_EQ(a.y(), 0.0);
  EXPECT_FALSE(keys.key(Key::Left, true));

  keys.key(Key::Up, true);
  // Ten seconds at 3 a second would come to 30, so it is the cap that stops the tilt.
  for (int i = 0; i < 600; ++i) keys.advance(1.0 / 60, a);
  EXPECT_NEAR(a.y(), TiltKeys::GRAVITY, 1e-9) << "no tilt reads beyond gravity";
}

// x and y are fractions of the window from 0 to 1, not pixels, as SDL reports fingers. The default
// touch id stands for a real touch device; the test of made-up events passes SDL_MOUSE_TOUCHID
// instead.
SDL_Event finger_event(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Here x and y are whole window pixels, unlike a finger's fractions. which names the mouse: 0 for
// a real one, SDL_TOUCH_MOUSEID for one SDL derives from a touch.
SDL_Event mouse_button(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Both at and get throw if the event is absent or of another kind, so a wrong translation fails
// the test at once.
const TouchEvent& touch_of(const std::vector<InputEvent>& v, size_t i = 0) {
  return std::get<TouchEvent>(v.at(i));
}

TEST(SdlInput, TouchesBecomeFingerIndicesInFrameCoordinatesThroughTheLetterbox) {
  SdlInput in;
  // A 900 x 800 window shows the frame 450 x 800, centred: 225 px bars at either side.
  in.set_view(letterboxed_view(900, 800, 720, 1280));
  // Half of 900 is 450 px; less the 225 px bar that is 225 of the frame's 450, which on a 720 wide
  // frame is 360. Likewise 400 of 800 px down is 640 of 1280.
  auto a = in.translate(finger_event(SDL_FINGERDOWN, 4711, 0.5f, 0.5f));
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(touch_of(a).finger, 0);
  EXPECT_NEAR(touch_of(a).position.x, 360, 1e-3);
  EXPECT_NEAR(touch_of(a).position.y, 640, 1e-3);
  // A quarter of 900 is 225 px, just where the bar ends, so x is 0. Three quarters, in the move
  // below, is the frame's right edge at 720.
  auto b = in.translate(finger_event(SDL_FINGERDOWN, 99, 0.25f, 0.0f));
  EXPECT_EQ(touch_of(b).finger, 1);
  EXPECT_NEAR(touch_of(b).position.x, 0, 1e-3);
  auto m = in.translate(finger_event(SDL_FINGERMOTION, 99, 0.75f, 1.0f));
  EXPECT_EQ(touch_of(m).kind, Kind::Move);
  EXPECT_EQ(touch_of(m).finger, 1);
  EXPECT_NEAR(touch_of(m).position.x, 720, 1e-3);
  EXPECT_NEAR(touch_of(m).position.y, 1280, 1e-3);
  auto u = in.translate(finger_event(SDL_FINGERUP, 4711, 0.5f, 0.5f));
  EXPECT_EQ(touch_of(u).finger, 0);
  // Finger 99 is still down with index 1, so the newcomer takes the 0 that the lifted finger gave
  // back.
  auto again = in.translate(finger_event(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  EXPECT_EQ(touch_of(again).finger, 0);
}

TEST(SdlInput, OneTouchNeverPressesTwice) {
  SdlInput in;
  in.set_view(letterboxed_view(450, 800, 720, 1280));
  // SDL makes up mouse events for a touch (and touches for the mouse); only the real ones count.
  auto touch = in.translate(finger_event(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  // The made-up press is at the same spot as the touch, 225 of 450 px. It has to be told apart by
  // its mouse id and not by its position.
  auto made_up_mouse = in.translate(mouse_button(SDL_MOUSEBUTTONDOWN, 225, 400, SDL_TOUCH_MOUSEID));
  auto made_up_touch = in.translate(finger_event(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  EXPECT_EQ(touch.size(), 1u);
  EXPECT_TRUE(made_up_mouse.empty());
  EXPECT_TRUE(made_up_touch.empty());
}

TEST(SdlInput, TheDesktopMouseIsAFingerWhileItsButtonIsHeld) {
  SdlInput in;
  in.set_view(letterboxed_view(450, 800, 720, 1280));
  SDL_Event hover{};
  hover.type = SDL_MOUSEMOTION;
  hover.motion.x = 100;
  hover.motion.y = 100;
  EXPECT_TRUE(in.translate(hover).empty()) << "moving without the button is no touch";
  auto down = in.translate(mouse_button(SDL_MOUSEBUTTONDOWN, 225, 400));
  EXPECT_EQ(touch_of(down).finger, 0);
  EXPECT_NEAR(touch_of(down).position.x, 360, 1e-9);
  // The very event ignored above becomes a drag once its state says the left button is held. The
  // window has the frame's shape, so there are no bars and the scale is 1280 / 800 = 1.6: y 100
  // becomes 160.
  hover.motion.state = SDL_BUTTON_LMASK;
  auto drag = in.translate(hover);
  EXPECT_EQ(touch_of(drag).kind, Kind::Move);
  EXPECT_NEAR(touch_of(drag).position.y, 160, 1e-9);
  auto up = in.translate(mouse_button(SDL_MOUSEBUTTONUP, 100, 100));
  EXPECT_EQ(touch_of(up).kind, Kind::Up);

  // Fingers held when the window loses focus are lifted.
  in.translate(mouse_button(SDL_MOUSEBUTTONDOWN, 225, 400));
  in.translate(finger_event(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // The event names no finger, so one event in must give an Up for each touch still held, the
  // mouse's included. Otherwise they would stay pressed, as their real lifts may never arrive.
  auto lifted = in.translate(lost);
  ASSERT_EQ(lifted.size(), 2u);
  EXPECT_EQ(touch_of(lifted, 0).kind, Kind::Up);
  EXPECT_EQ(touch_of(lifted, 1).kind, Kind::Up);
}

TEST(SdlInput, TheWheelTurnsWhereTheMousePointsWithItsDirection) {
  SdlInput in;
  in.set_view(letterboxed_view(900, 800, 720, 1280));  // 225 px bars at either side
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  // 225 px of bar and 225 px of frame; at 1.6 frame units a pixel x becomes 360, and y 200 becomes
  // 320.
  w.wheel.mouseX = 225 + 225;
  w.wheel.mouseY = 200;
  // Part steps are kept, not rounded to whole clicks. 1.5 is exact in binary, so the steps can be
  // compared with EXPECT_EQ.
  w.wheel.preciseY = -1.5f;
  auto turned = in.translate(w);
  ASSERT_EQ(turned.size(), 1u);
  const auto& e = std::get<WheelEvent>(turned[0]);
  EXPECT_NEAR(e.position.x, 360, 1e-9);
  EXPECT_NEAR(e.position.y, 320, 1e-9);
  EXPECT_EQ(e.steps, -1.5);
  // A "natural" wheel reports the other way round; a sideways turn or a touchpad's made-up
  // wheel is nothing.
  w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_EQ(std::get<WheelEvent>(in.translate(w).at(0)).steps, 1.5);
  w.wheel.preciseY = 0;
  w.wheel.preciseX = 2;
  EXPECT_TRUE(in.translate(w).empty());
  // The vertical turn is set again so that the touch mouse's id is the only reason left to ignore
  // the event.
  w.wheel.preciseY = 1;
  w.wheel.which = SDL_TOUCH_MOUSEID;
  EXPECT_TRUE(in.translate(w).empty());
}

TEST(SdlInput, KeysTextAndThePhonesBackButton) {
  SdlInput in;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_BACKSPACE;
  auto k = in.translate(key);
  EXPECT_EQ(std::get<KeyEvent>(k.at(0)).key, Key::Backspace);
  EXPECT_TRUE(std::get<KeyEvent>(k.at(0)).pressed);
  // Android's back button reaches SDL as this key. It becomes a request of its own, not a
  // KeyEvent, so the app need not look for it among the keys.
  key.key.keysym.sym = SDLK_AC_BACK;
  EXPECT_TRUE(std::holds_alternative<BackRequest>(in.translate(key).at(0)));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The event holds its text in a fixed array, so the copy is bounded by that array's size and
  // always ends in a zero. "é" is two bytes and must come through as UTF-8 unchanged.
  SDL_strlcpy(text.text.text, "é", sizeof(text.text.text));
  EXPECT_EQ(std::get<TextEvent>(in.translate(text).at(0)).utf8, "é");
}

}  // namespace
}  // namespace tavrin::input
