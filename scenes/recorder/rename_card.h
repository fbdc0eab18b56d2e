#pragma once

// The card that asks a take's new name over the recordings list: a text field holding the name
// it has, OK and Cancel. It only asks; whoever opened it renames and closes it.

#include <functional>
#include <optional>
#include <string>

#include "platform/scene/animation_player.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/line_edit.h"

namespace tavrin::app {

class RenameCard : public ui::ColorRect {
 public:
  static constexpr double SHOW_LENGTH = 0.2;
  static constexpr int LAYER = 10;

  explicit RenameCard(const std::string& name);
  std::string_view type_name() const override { return "RenameCard"; }

  // OK with the typed name (the card stays until it is closed), and Cancel.
  std::function<void(const std::string&)> on_ok;
  std::function<void()> on_cancel;

  // Goes with its closing motion and takes no answer meanwhile.
  void close();
  bool closing() const { return closing_; }
  void _on_btn_rename_ok_pressed();
  void _on_btn_rename_cancel_pressed();

  std::optional<int> canvas_layer() const override { return LAYER; }

 protected:
  void _ready() override;

 private:
  ui::LineEdit* name_;
  ui::Button* ok_;
  ui::Button* cancel_;
  scene::AnimationPlayer* anim_;
  bool closing_ = false;
};

}  // namespace tavrin::app
