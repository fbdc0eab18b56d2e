#pragma once

// The percussion setup: the fingerstyle guitar's four pads, each with the sound it plays chosen
// from the percussion library. A pad sounds when touched; a choice is stored at once and the
// guitar screen's pads play it from their next start.

#include <array>
#include <memory>
#include <string>

#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/option_button.h"
#include "scenes/app/screen_paths.h"
#include "scenes/guitar/senar.h"

namespace tavrin::app {

class PercussionSetting : public ui::Control {
 public:
  static constexpr const char* PATH = PERCUSSION_SETTING_SCREEN;
  static constexpr int PADS = 4;

  PercussionSetting();
  std::string_view type_name() const override { return "PercussionSetting"; }

  // Pad n (1..4), named "perc_" + n.
  void _on_perc_pressed(int n);
  void _on_items_item_selected(int n, int index) { select_update_button_sound(index, pad_name(n)); }
  // Stores the sound of the pad's selector item `index` for the pad, loads it and saves.
  void select_update_button_sound(int index, const std::string& pad);
  void _on_exit_pressed();

  static std::string pad_name(int n) { return "perc_" + std::to_string(n); }
  Senar* player(int n) const { return players_[size_t(n - 1)]; }
  ui::OptionButton* items(int n) const { return items_[size_t(n - 1)]; }

  void draw(render::Canvas& canvas) override;

 protected:
  void _ready() override;
  void _input(const input::InputEvent& e) override;

 private:
  int pad_number(const std::string& pad) const;

  std::array<ui::Button*, PADS> pads_{};
  std::array<Senar*, PADS> players_{};
  std::array<ui::OptionButton*, PADS> items_{};
  bool leaving_ = false;
};

void register_percussion_setting_screen(scene::SceneTree& tree);

}  // namespace tavrin::app
