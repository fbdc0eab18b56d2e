#pragma once

// A button that stays on or off. Setting a state different from the current one from code runs
// on_toggled exactly as the user's toggle would; setting the state it has runs nothing. Toggles
// that share a ButtonGroup are exclusive: turning one on turns the one that was on off.

#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/node_handle.h"
#include "platform/ui/button.h"

namespace tavrin::ui {

class ToggleButton;

class ButtonGroup {
 public:
  ToggleButton* pressed_button() const;
  // With allow_unpress false a pressed member cannot be turned off by tapping it.
  bool allow_unpress = false;

 private:
  friend class ToggleButton;
  std::vector<scene::NodeHandle<ToggleButton>> members_;
};

class ToggleButton : public Button {
 public:
  explicit ToggleButton(std::string name = {}, std::string text = {}, render::Rect rect = {});
  std::string_view type_name() const override { return "ToggleButton"; }

  bool pressed() const { return pressed_; }
  void set_pressed(bool on);
  void set_pressed_no_signal(bool on) {
    if (on != pressed_) queue_redraw();
    pressed_ = on;
  }
  void set_group(std::shared_ptr<ButtonGroup> group);
  const std::shared_ptr<ButtonGroup>& group() const { return group_; }

  std::function<void(bool pressed)> on_toggled;

  bool shows_pressed() const override { return pressed_ || is_held(); }
  void activate() override;
  void draw(render::Canvas& canvas) override;

 private:
  bool pressed_ = false;
  std::shared_ptr<ButtonGroup> group_;
};

}  // namespace tavrin::ui
