#pragma once

// The first screen until the guitar screen exists: the app's name, the stored guitar type, and
// the way out. It stands in for the playing screen, so the back request opens the exit dialog.

#include "platform/scene/node.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "scenes/global/playing_screen.h"

namespace tavrin::app {

class StartScreen : public ui::Control, public PlayingScreen {
 public:
  StartScreen();
  std::string_view type_name() const override { return "StartScreen"; }

  void _on_btn_exit_pressed();
  void open_exit_dialog();

  void draw(render::Canvas& canvas) override;

 protected:
  void _ready() override;
  void _exit_tree() override;
  void _input(const input::InputEvent& e) override;
};

// Registers the start screen under START_SCREEN.
void register_start_screen(scene::SceneTree& tree);

}  // namespace tavrin::app
