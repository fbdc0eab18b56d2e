#pragma once

// A message for the user with a title and a text, closed by its OK button.

#include <string>

#include "platform/scene/animation_player.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"

namespace tavrin::app {

class MsgDialog : public ui::ColorRect {
 public:
  static constexpr int LAYER = 10;
  static constexpr double SHOW_LENGTH = 0.25;

  MsgDialog(std::string title = {}, std::string teks = {});
  std::string_view type_name() const override { return "MsgDialog"; }

  // Shown when the dialog enters the screen.
  std::string title;
  std::string teks;

  void _on_btn_ok_pressed();

  std::optional<int> canvas_layer() const override { return LAYER; }

 protected:
  void _ready() override;

 private:
  ui::Label* title_;
  ui::Label* teks_;
  scene::AnimationPlayer* anim_;
};

}  // namespace tavrin::app
