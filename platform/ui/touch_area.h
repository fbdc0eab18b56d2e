#pragma once

// An area that reports touches without holding them: a finger landing on it (on_input_event,
// with the touch-down), a finger already down sliding onto it (on_finger_entered) and off it
// (on_finger_exited). A touch on it also reaches what lies below.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/control.h"

namespace tavrin::ui {

class TouchArea : public Control {
 public:
  explicit TouchArea(std::string name = {}, render::Rect rect = {});
  std::string_view type_name() const override { return "TouchArea"; }

  // Frame coordinates; the finger index is the touch's.
  std::function<void(const input::TouchEvent&)> on_input_event;
  std::function<void(const input::TouchEvent&)> on_finger_entered;
  std::function<void(const input::TouchEvent&)> on_finger_exited;

  // Fingers over the area now (landed on it or slid onto it).
  const std::vector<int>& fingers_over() const { return over_; }

 protected:
  bool _touch_began(const input::TouchEvent& e) override;
  void _touch_followed(const input::TouchEvent& e) override;
  void _touch_entered(const input::TouchEvent& e) override;
  void _touch_exited(const input::TouchEvent& e) override;
  void _touch_cancelled(int finger) override;

 private:
  void forget(int finger);
  std::vector<int> over_;
};

}  // namespace tavrin::ui
