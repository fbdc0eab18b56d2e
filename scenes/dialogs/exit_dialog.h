#pragma once

// The exit dialog over the playing screen (the back request there): quit, back to playing, share
// the app, or switch the guitar type, which stores the type and comes up again through the bridge
// screen. While it exists the neck is frozen and the playing screen knows it is up.

#include <array>
#include <string_view>

#include "platform/scene/animation_player.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"

namespace tavrin::app {

class ExitDialog : public ui::ColorRect {
 public:
  static constexpr double SHOW_LENGTH = 0.25;
  static constexpr int LAYER = 10;

  ExitDialog();
  std::string_view type_name() const override { return "ExitDialog"; }

  void _on_bt_exit_pressed();
  void _on_bt_cancel_pressed();
  void _on_bt_share_pressed();
  void _on_elektrik_mode_pressed();
  void _on_fingerstyle_mode_pressed();
  void _on_akustik_mode_pressed();
  void _on_exit_dialog_tree_exiting();

  std::optional<int> canvas_layer() const override { return LAYER; }

 protected:
  void _ready() override;
  void _exit_tree() override;

 private:
  struct TypeButton {
    int type;
    ui::Button* button;
    ui::Control* icon;  // the check mark of the stored type
  };
  void choose_guitar_type(int type);
  void close();

  ui::Panel* dialog_;
  std::array<TypeButton, 3> types_{};
  scene::AnimationPlayer* anim_;
  bool answered_ = false;  // one answer only: the dialog is closing or the screen is changing
};

// The back request on a playing screen: adds an exit dialog on top of it at the end of this frame,
// unless one is up or already on its way (two requests within one frame add one dialog). False
// when nothing was added.
bool add_exit_dialog(scene::Node* playing_screen);

}  // namespace tavrin::app
