#pragma once

// The preset list: the stored presets that suit the guitar type, in stored order, one row each,
// to switch active (at most 12, offered by the guitar screen's preset panel), edit, delete after a
// question, start a new preset, or add one from its shared text. Its exit button and the back
// request return to the guitar screen.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_container.h"
#include "scenes/app/screen_paths.h"

namespace tavrin::app {

class PresetNameButton;
class PasteCard;

class PreparePreset : public ui::Control {
 public:
  static constexpr const char* PATH = PREPARE_PRESET_SCREEN;
  // The presets that can be switched but neither edited nor deleted.
  static constexpr std::array<std::string_view, 2> default_effects{"Metal", "Clean"};
  static constexpr size_t MAX_ACTIVE = 12;
  static constexpr std::string_view FULL = "Full.. please disable other preset and try again.";

  PreparePreset();
  std::string_view type_name() const override { return "PreparePreset"; }

  // The screen's new-preset button: the editor in new mode.
  void new_preset();
  // The screen's exit button: the guitar screen.
  void exit();

  // For the rows.
  void open_editor(const std::string& preset_name);
  void ask_delete(PresetNameButton& row);
  void remove_row(PresetNameButton& row);
  void show_active_count();

  std::vector<PresetNameButton*> rows() const;
  ui::ScrollContainer* scroll() const { return scroll_; }

  void draw(render::Canvas& canvas) override;

 protected:
  void _ready() override;
  void _input(const input::InputEvent& e) override;

 private:
  void lay_out_rows();
  void change_to(const char* path);

  ui::ScrollContainer* scroll_;
  ui::Control* container_;
  ui::Label* count_;
  ui::Label* empty_;
  PasteCard* paste_;
  bool leaving_ = false;
};

// The preset list and the preset editor.
void register_preset_screens(scene::SceneTree& tree);

}  // namespace tavrin::app
