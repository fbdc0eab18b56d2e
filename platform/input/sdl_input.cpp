/*
 * Translates SDL events into touches, keys, text, wheel turns and back requests. Touchscreen
 * fingers and the left mouse button both go through touch(), which keeps fingers_ and held_ in
 * step: one gives the index, the other remembers the last position so that lift_all can end a
 * touch without an event from the device. Positions pass through view_, so set_view must be called
 * again when the window changes size.
 */
#include "platform/input/sdl_input.h"

#include <algorithm>

namespace tavrin::input {

// The smaller ratio wins so that both sides fit: a 720 x 1280 frame in a 1080 x 2400 window gets
// scale 1.5, a size of 1080 x 1920 and bars of 240 above and below.
FrameView letterboxed_view(int window_w, int window_h, double frame_w, double frame_h) {
  FrameView v;
  v.window_w = window_w;
  v.window_h = window_h;
  v.frame_w = frame_w;
  v.frame_h = frame_h;
  double scale = std::min(window_w / frame_w, window_h / frame_h);
  // A window with a zero side would give scale 0 and an empty view.
  if (scale <= 0) scale = 1;
  v.w = frame_w * scale;
  v.h = frame_h * scale;
  v.x = (window_w - v.w) / 2;
  v.y = (window_h - v.h) / 2;
  return v;
}

// The inverse of the letter-boxing: in that 1080 x 2400 window, (540, 1200) maps to (360, 640),
// the frame's centre. Points on the bars are not clamped and land outside the frame.
Vec2 SdlInput::window_to_frame(double window_x, double window_y) const {
  // An unset view has no width or height; a factor of 1 avoids dividing by zero.
  double sx = view_.w > 0 ? view_.frame_w / view_.w : 1.0;
  double sy = view_.h > 0 ? view_.frame_h / view_.h : 1.0;
  return {(window_x - view_.x) * sx, (window_y - view_.y) * sy};
}

// Multiplying by an odd constant is one-to-one in 64 bits, so two fingers of the same device
// cannot get the same key.
int64_t SdlInput::finger_key(SDL_TouchID touch, SDL_FingerID finger) {
  // Two touch devices may reuse finger ids; mix the device in.
  return int64_t(uint64_t(finger) * 0x9E3779B97F4A7C15ull ^ uint64_t(touch));
}

std::optional<InputEvent> SdlInput::touch(TouchEvent::Kind kind, int64_t id, Vec2 position) {
  auto held = std::find_if(held_.begin(), held_.end(), [&](auto& h) { return h.first == id; });
  switch (kind) {
    case TouchEvent::Kind::Down: {
      // A second down for a finger already held is dropped, so listeners see one press.
      if (held != held_.end()) return std::nullopt;
      auto index = fingers_.down(id);
      // With all indices taken the finger is not recorded, so its later moves and its up are
      // dropped too.
      if (!index) return std::nullopt;
      held_.push_back({id, position});
      return TouchEvent{kind, *index, position};
    }
    case TouchEvent::Kind::Move: {
      auto index = fingers_.index_of(id);
      if (!index || held == held_.end()) return std::nullopt;
      held->second = position;
      return TouchEvent{kind, *index, position};
    }
    case TouchEvent::Kind::Up: {
      // The index is freed here, yet the event still carries it, so the receiver knows which
      // finger ended.
      auto index = fingers_.up(id);
      if (!index) return std::nullopt;
      if (held != held_.end()) held_.erase(held);
      return TouchEvent{kind, *index, position};
    }
  }
  return std::nullopt;
}

std::vector<InputEvent> SdlInput::lift_all() {
  std::vector<InputEvent> out;
  // Iterates over a copy because each touch() call erases its entry from held_.
  auto held = held_;
  for (auto& [id, pos] : held)
    if (auto e = touch(TouchEvent::Kind::Up, id, pos)) out.push_back(*e);
  return out;
}

Key key_from_sdl(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_F12:
      return Key::F12;
    case SDLK_1:
      return Key::Digit1;
    case SDLK_2:
      return Key::Digit2;
    case SDLK_3:
      return Key::Digit3;
    case SDLK_4:
      return Key::Digit4;
    case SDLK_5:
      return Key::Digit5;
    case SDLK_6:
      return Key::Digit6;
    case SDLK_a:
      return Key::LetterA;
    case SDLK_b:
      return Key::LetterB;
    case SDLK_c:
      return Key::LetterC;
    case SDLK_d:
      return Key::LetterD;
    case SDLK_f:
      return Key::LetterF;
    case SDLK_m:
      return Key::LetterM;
    case SDLK_s:
      return Key::LetterS;
    default:
      return Key::Other;
  }
}

std::vector<InputEvent> SdlInput::translate(const SDL_Event& e) {
  std::vector<InputEvent> out;
  auto add = [&](std::optional<InputEvent> ev) {
    if (ev) out.push_back(std::move(*ev));
  };
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touches SDL makes up from the mouse: the mouse is handled as a finger of its own.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      // SDL gives finger positions as fractions of the window, so they are scaled to pixels first:
      // 0.5 of 1080 is 540.
      Vec2 pos = window_to_frame(e.tfinger.x * view_.window_w, e.tfinger.y * view_.window_h);
      auto kind = e.type == SDL_FINGERDOWN ? TouchEvent::Kind::Down
                  : e.type == SDL_FINGERUP ? TouchEvent::Kind::Up
                                           : TouchEvent::Kind::Move;
      add(touch(kind, finger_key(e.tfinger.touchId, e.tfinger.fingerId), pos));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Mouse events that SDL derives from a touch are skipped, as the finger events already cover
      // them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      add(touch(e.type == SDL_MOUSEBUTTONDOWN ? TouchEvent::Kind::Down : TouchEvent::Kind::Up,
                MOUSE_ID, window_to_frame(e.button.x, e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      // Without the left button, motion is mere hovering and makes no touch.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
      add(touch(TouchEvent::Kind::Move, MOUSE_ID, window_to_frame(e.motion.x, e.motion.y)));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      double steps = e.wheel.preciseY;
      // A flipped wheel reports the opposite sign; negating it keeps positive as away from the
      // user.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (steps == 0) break;
      out.push_back(WheelEvent{window_to_frame(e.wheel.mouseX, e.wheel.mouseY), steps});
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.keysym.sym == SDLK_AC_BACK) {
        // One request per press: key repeats and the release are swallowed and do not reach the
        // ordinary key path.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) out.push_back(BackRequest{});
        break;
      }
      out.push_back(
          KeyEvent{key_from_sdl(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0});
      break;
    case SDL_TEXTINPUT:
      out.push_back(TextEvent{e.text.text});
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out = lift_all();
      break;
    default:
      break;
  }
  return out;
}

}  // namespace tavrin::input
