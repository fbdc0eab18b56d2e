#include "scenes/app/bridge.h"

#include <memory>

#include "platform/render/frame.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "scenes/dialogs/popup.h"
#include "scenes/dialogs/share.h"

namespace tavrin::app {

Bridge::Bridge(std::string came_from)
    : ui::Control("bridge", render::FRAME), came_from_(std::move(came_from)) {
  auto* card = add<ui::Panel>("card", render::Rect{110, 570, 500, 140});
  auto* text = card->add<ui::Label>("text", "Switching guitar...", render::Rect{0, 0, 500, 140});
  text->align = render::Align::Center;
  text->color = ui::theme::TEXT;
}

void Bridge::_process(double) {
  // One frame with the card on screen, then the guitar screen is built anew.
  if (leaving_) return;
  leaving_ = true;
  if (!tree()->change_scene(GUITAR_SCREEN) && !came_from_.empty()) tree()->change_scene(came_from_);
}

void register_shell_screens(scene::SceneTree& tree) {
  // The factory runs while the tree still names the screen being left.
  tree.register_screen(std::string(Bridge::PATH), [&tree] {
    std::string came_from = tree.current_scene_path();
    return std::make_unique<Bridge>(came_from == Bridge::PATH ? std::string() : came_from);
  });
}

void install_shell_objects(scene::SceneTree& tree) {
  install_share(tree);
  install_popup(tree);
}

}  // namespace tavrin::app
