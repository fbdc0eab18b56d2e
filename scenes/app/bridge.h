#pragma once

// The bridge screen: after a change of guitar type it shows a short card and, on the next frame,
// brings the guitar screen up again, which comes up in the newly stored type.

#include <string>
#include <string_view>

#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "scenes/app/screen_paths.h"

namespace tavrin::app {

class Bridge : public ui::Control {
 public:
  static constexpr std::string_view PATH = BRIDGE_SCREEN;

  // `came_from`: the screen the change was made on, brought up again where no guitar screen is
  // registered (the start screen stands in for it).
  explicit Bridge(std::string came_from = {});
  std::string_view type_name() const override { return "Bridge"; }

 protected:
  void _process(double delta) override;
  bool has_frame_work() const override { return !leaving_; }

 private:
  std::string came_from_;
  bool leaving_ = false;
};

// What the app start calls, before the first screen: the screens of the shell (the bridge)...
void register_shell_screens(scene::SceneTree& tree);
// ...and the process-wide notice popup and share wrapper, above every screen for the whole run.
void install_shell_objects(scene::SceneTree& tree);

}  // namespace tavrin::app
