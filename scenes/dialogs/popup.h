#pragma once

// `popup`: the process-wide notice. A short message that shows above every screen and dialog and
// goes away by itself; a second notice replaces the first at once (notices are not queued).

#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/animation_player.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"

namespace tavrin::app {

class Popup : public ui::Control {
 public:
  // "show" brings the notice in and holds it, "hide" takes it away: about 2 s in all.
  static constexpr double FADE_LENGTH = 0.25;
  static constexpr double SHOW_LENGTH = 1.75;
  static constexpr double HIDE_LENGTH = 0.25;
  static constexpr double SLIDE = 24.0;
  static constexpr int LAYER = 100;  // above every dialog
  static constexpr render::Rect AREA{40, 850, 640, 150};

  enum class State { Idle, Showing, Hiding };

  Popup();
  std::string_view type_name() const override { return "Popup"; }

  // Shows `text` at once, replacing whatever is shown, and lets it go away by itself.
  void show_popup(std::string_view text);
  // Shows the last text again.
  void show_popup();
  // Starts taking the message away at once.
  void hide_popup();

  const std::string& last_text() const { return text_->text(); }
  State state() const;

  std::optional<int> canvas_layer() const override { return LAYER; }
  void draw(render::Canvas& canvas) override;

 private:
  ui::Label* text_;
  scene::AnimationPlayer* anim_;
};

// The popup added to the tree's root, which lives as long as the tree.
Popup* install_popup(scene::SceneTree& tree);
// The installed popup, or a detached one (which keeps the last text) before then.
Popup& popup();

}  // namespace tavrin::app
