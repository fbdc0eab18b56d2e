#pragma once

// The help screen: one topic button per control of the guitar screen, named after it; a topic
// opens the help dialog with the control's title and what it does. A welcome note opens first,
// and while any note is open the topic buttons do nothing.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "scenes/app/screen_paths.h"
#include "scenes/dialogs/help_dialog.h"

namespace tavrin::app {

struct HelpTopic {
  const char* button;  // the topic button's name: the guitar screen control it explains
  const char* title;
  const char* text;
  bool on_release;  // opens when the button is let go of, not when it is touched
};

// Every topic, in the order the screen shows them.
const std::vector<HelpTopic>& help_topics();

class Help : public ui::Control, public HelpDialogHost {
 public:
  static constexpr const char* PATH = HELP_SCREEN;
  static constexpr const char* WELCOME_TITLE = "What is this?";
  static constexpr const char* WELCOME_TEXT = "Tap on button to know what is this.";

  Help();
  std::string_view type_name() const override { return "Help"; }

  // Opens the help dialog, only while no other note is open.
  void show_dialog(std::string_view title, std::string_view teks);
  void _on_exit_pressed();

  HelpDialog* dialog() const { return dialog_; }
  void draw(render::Canvas& canvas) override;

 protected:
  void _ready() override;
  void _input(const input::InputEvent& e) override;

 private:
  HelpDialog* dialog_;
  bool leaving_ = false;
};

void register_help_screen(scene::SceneTree& tree);

}  // namespace tavrin::app
