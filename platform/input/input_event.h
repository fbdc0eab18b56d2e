#pragma once

// What the scene tree receives from the device: touches in frame coordinates (720 x 1280), keys,
// typed text, the mouse wheel and the back request.

#include <string>
#include <variant>

#include "platform/core/vec2.h"

namespace tavrin::input {

struct TouchEvent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Down;
  int finger = 0;  // the finger index: the smallest free index when the finger landed
  Vec2 position;   // frame coordinates
};

enum class Key {
  Escape,
  Backspace,
  Enter,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  Delete,
  Tab,
  F12,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  LetterA,
  LetterB,
  LetterC,
  LetterD,
  LetterF,
  LetterM,
  LetterS,
  Other
};

struct KeyEvent {
  Key key = Key::Other;
  bool pressed = true;
  bool repeat = false;
};

// Text typed for a focused field (one or more characters, UTF-8).
struct TextEvent {
  std::string utf8;
};

// The mouse wheel turned over a point of the frame, in notches: positive away from the user (a
// list moves toward its start, a value goes up), fractions from a fine-grained wheel or pad.
struct WheelEvent {
  Vec2 position;
  double steps = 0;
};

// The phone's back button (Escape, or Backspace outside a text field, on the desktop).
struct BackRequest {};

using InputEvent = std::variant<TouchEvent, KeyEvent, TextEvent, BackRequest, WheelEvent>;

}  // namespace tavrin::input
