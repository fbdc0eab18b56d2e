#pragma once

// A button for playing: pressed only by a finger that lands on it (never by one sliding onto it),
// it then belongs to that finger, stays pressed wherever the finger moves, and is released only
// when that finger lifts. Several touch buttons are held by several fingers at once, and a touch
// on it also reaches what lies below (the area of the element it belongs to).

#include <functional>
#include <string>

#include "platform/ui/control.h"

namespace tavrin::ui {

class TouchButton : public Control {
 public:
  explicit TouchButton(std::string name = "TouchButton", render::Rect rect = {});
  std::string_view type_name() const override { return "TouchButton"; }

  bool is_pressed() const { return finger_ >= 0; }
  int finger() const { return finger_; }

  // Optional pictures for the two states; without them the button draws nothing.
  render::ImagePtr normal;
  render::ImagePtr pressed;

  // With the touch-down that pressed it: the finger that now holds it and where it landed.
  std::function<void(const input::TouchEvent&)> on_pressed;
  std::function<void()> on_released;

  bool shows_pressed() const override { return is_pressed(); }
  void draw(render::Canvas& canvas) override;

 protected:
  bool _touch_began(const input::TouchEvent& e) override;
  void _touch_followed(const input::TouchEvent& e) override;
  void _touch_cancelled(int finger) override;

 private:
  void release();
  int finger_ = -1;
};

}  // namespace tavrin::ui
