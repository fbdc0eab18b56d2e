#pragma once

// One preset in the preset list: a row that shows pressed while the preset is active, with its
// name and three action buttons (group "action_button"): `btn_use` switches it active or
// inactive, `btn_edit` opens it in the preset editor, `btn_delete` asks before deleting it. The
// default presets can be switched but neither edited nor deleted.

#include <string>

#include "platform/scene/node_handle.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle_button.h"
#include "scenes/dialogs/dialog.h"

namespace tavrin::app {

class PreparePreset;

class PresetNameButton : public ui::ToggleButton, public EffectRequester {
 public:
  static constexpr double HEIGHT = 120;

  PresetNameButton(std::string preset_name, PreparePreset* list, double width);
  std::string_view type_name() const override { return "PresetNameButton"; }

  const std::string preset_name;
  scene::NodeHandle<PreparePreset> list_node;
  bool is_default() const;

  void _on_btn_use_toggled(bool on);
  void _on_btn_edit_pressed();
  void _on_btn_delete_pressed();
  // Called by the confirmation dialog once the user confirmed.
  void erase_effect() override;

  ui::ToggleButton* btn_use() const { return use_; }
  ui::Button* btn_edit() const { return edit_; }
  ui::Button* btn_delete() const { return delete_; }

  std::string display_text() const override { return preset_name; }
  void draw(render::Canvas& canvas) override;

 protected:
  void _ready() override;

 private:
  ui::ToggleButton* use_;
  ui::Button* edit_;
  ui::Button* delete_;
};

}  // namespace tavrin::app
