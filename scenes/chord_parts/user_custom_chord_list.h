#pragma once

// `user_custom_chord_list`: the player's own chords, one chord diagram each, in the order they
// were saved. Pressing one adds it to the chord pad; with the delete toggle on, pressing one asks
// whether to delete it. The add button opens the custom chord builder; OK and the back request
// return to the pad.

#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/toggle_button.h"
#include "scenes/chord_parts/chord_screens.h"

namespace tavrin::app {

class VisualChord;

class UserCustomChordList : public ui::Control {
 public:
  static constexpr const char* PATH = USER_CHORD_LIST_SCREEN;
  static constexpr double DIAGRAM_SCALE = 0.92;

  UserCustomChordList();
  std::string_view type_name() const override { return "UserCustomChordList"; }

  // One diagram per user chord of the chord-pad document, without barres.
  void build_user_chord_data();
  void _on_delete_toggled(bool pressed);
  void _on_add_pressed();
  void _on_ok_pressed();

  std::vector<VisualChord*> diagrams() const;
  void draw(render::Canvas& canvas) override;

 protected:
  void _ready() override;
  void _input(const input::InputEvent& e) override;

 private:
  // Places the diagrams still shown two to a row and says so when there are none.
  void layout();
  void leave_to(const char* path);

  ui::ScrollContainer* scroll_;
  ui::Control* list_;
  ui::Label* empty_;
  ui::ToggleButton* btn_delete_;
  bool leaving_ = false;
};

}  // namespace tavrin::app
