#pragma once

// The keyboard drawn at the bottom of the frame for typing on a touch screen: letters (with
// shift), digits, a few signs, space, erase and Done. Its keys are buttons named "key_" + the
// character ("key_a", "key_1"), "key_space", "key_erase", "key_shift" and "key_done".

#include <string>
#include <vector>

#include "platform/render/frame.h"
#include "platform/scene/canvas_layer.h"
#include "platform/scene/node_handle.h"

namespace tavrin::ui {

class LineEdit;
class Button;

class OnScreenKeyboard : public scene::CanvasLayer {
 public:
  static constexpr int LAYER = 90;
  static constexpr double KEY_HEIGHT = 96;
  static constexpr double TOP = render::FRAME_HEIGHT - 5 * (KEY_HEIGHT + 8) - 16;

  explicit OnScreenKeyboard(LineEdit* target);
  std::string_view type_name() const override { return "OnScreenKeyboard"; }
  bool keeps_focus() const override { return true; }
  bool shifted() const { return shifted_; }

 private:
  void type(const std::string& key);
  void set_shift(bool on);
  scene::NodeHandle<LineEdit> target_;
  std::vector<scene::NodeHandle<Button>> letters_;
  bool shifted_ = false;
};

}  // namespace tavrin::ui
