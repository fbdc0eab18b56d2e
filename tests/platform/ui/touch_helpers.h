/*
 * Feeds made-up touches and keys to the tree's handle_input(), the same entry that the wheel and
 * text events of the tests use.
 */
#pragma once

#include "platform/input/input_event.h"
#include "platform/scene/scene_tree.h"

namespace tavrin::test {

using Kind = input::TouchEvent::Kind;

inline void down(scene::SceneTree& t, int f, Vec2 p) {
  t.handle_input(input::TouchEvent{Kind::Down, f, p});
}
inline void move(scene::SceneTree& t, int f, Vec2 p) {
  t.handle_input(input::TouchEvent{Kind::Move, f, p});
}
inline void up(scene::SceneTree& t, int f, Vec2 p) {
  t.handle_input(input::TouchEvent{Kind::Up, f, p});
}
inline void tap(scene::SceneTree& t, Vec2 p, int f = 0) {
  down(t, f, p);
  up(t, f, p);
}
// One full stroke: the first flag is true for the press and false for the release.
inline void key(scene::SceneTree& t, input::Key k) {
  t.handle_input(input::KeyEvent{k, true, false});
  t.handle_input(input::KeyEvent{k, false, false});
}

}  // namespace tavrin::test
