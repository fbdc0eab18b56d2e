#pragma once

// The help dialog: a panel with a title and a text over the help screen. While it is open the
// screen's topic buttons are locked.

#include <string>
#include <string_view>

#include "platform/scene/animation_player.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"

namespace tavrin::app {

// The screen a help dialog sits on: its topic buttons work only while is_gui_unlocked is true.
class HelpDialogHost {
 public:
  virtual ~HelpDialogHost() = default;
  bool is_gui_unlocked = false;
};

class HelpDialog : public ui::ColorRect {
 public:
  static constexpr double SHOW_LENGTH = 0.25;
  static constexpr double HIDE_LENGTH = 0.2;
  static constexpr int LAYER = 10;

  HelpDialog();
  std::string_view type_name() const override { return "HelpDialog"; }

  // Opens the panel with these texts and locks the parent's buttons.
  void show_dialog(std::string_view title, std::string_view teks);
  // Closes the panel and unlocks the parent's buttons.
  void hide_dialog();
  void _on_bt_exit_pressed() { hide_dialog(); }

  bool is_open() const { return open_; }
  std::optional<int> canvas_layer() const override { return LAYER; }

 private:
  HelpDialogHost* host() const;

  ui::Panel* dialog_;
  ui::Label* title_;
  ui::Label* teks_;
  ui::Button* bt_exit_;
  scene::AnimationPlayer* anim_;
  bool open_ = false;
};

}  // namespace tavrin::app
