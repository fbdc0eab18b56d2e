#pragma once

// Turns SDL's events into the app's input: fingers of a touchscreen become finger indices, the
// left mouse button is a finger too (index 0 when no other finger is down), and the mouse events
// SDL makes up from touches are dropped, so one touch never presses twice; the wheel turns where
// the mouse points. Positions are mapped from the window into the frame through the letter-boxed
// view.

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/core/vec2.h"
#include "platform/input/finger_tracker.h"
#include "platform/input/input_event.h"

namespace tavrin::input {

// Where the frame is drawn inside the window, in window pixels (as SDL reports mouse positions),
// and the frame's own size, in the units positions are mapped to.
struct FrameView {
  double x = 0, y = 0, w = 0, h = 0;
  double frame_w = 0, frame_h = 0;
  int window_w = 0, window_h = 0;
};

// The view that shows the whole frame (frame_w x frame_h units) as large as the window allows,
// centred (letter-boxed).
FrameView letterboxed_view(int window_w, int window_h, double frame_w, double frame_h);

class SdlInput {
 public:
  void set_view(const FrameView& view) { view_ = view; }
  const FrameView& view() const { return view_; }

  // The app's events for one SDL event (none for events that are not input).
  std::vector<InputEvent> translate(const SDL_Event& e);

  Vec2 window_to_frame(double window_x, double window_y) const;
  // Fingers held when the window loses focus are lifted, so no note hangs.
  std::vector<InputEvent> lift_all();

 private:
  static constexpr int64_t MOUSE_ID = INT64_MIN;

  std::optional<InputEvent> touch(TouchEvent::Kind kind, int64_t id, Vec2 position);
  static int64_t finger_key(SDL_TouchID touch, SDL_FingerID finger);

  FrameView view_;
  FingerTracker fingers_;
  std::vector<std::pair<int64_t, Vec2>> held_;  // device id -> last position
};

Key key_from_sdl(SDL_Keycode code);

}  // namespace tavrin::input
