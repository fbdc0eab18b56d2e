#pragma once

// The acoustic type's screen until the chord pad is built: it says so, stands in as the playing
// screen and opens the exit dialog on the back request, whose type buttons lead back to another
// guitar type.

#include <memory>

#include "platform/ui/control.h"
#include "scenes/playing_screen.h"

namespace tavrin::app {

class AcousticPlaceholder : public ui::Control, public PlayingScreen {
 public:
  AcousticPlaceholder();
  std::string_view type_name() const override { return "AcousticPlaceholder"; }
  void open_exit_dialog();
  void draw(render::Canvas& canvas) override;

 protected:
  void _ready() override;
  void _exit_tree() override;
  void _input(const input::InputEvent& e) override;
};

}  // namespace tavrin::app
