/*
 * Takes the y position of the second child of the first fret's parent as the fret distance, and
 * fourteen times it as the slide step; any failed lookup leaves both unchanged.
 */
#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "scenes/global/global.h"

namespace tavrin::app {

void Global::get_current_fret_distance() {
  if (!scene_tree) return;
  std::vector<scene::Node*> frets = scene_tree->get_nodes_in_group("frets");
  if (frets.empty() || !frets.front()->parent()) return;
  auto* second = dynamic_cast<ui::Control*>(frets.front()->parent()->child(1));
  if (!second) return;
  current_fret_distance = second->position.y;
  current_slide_step_by_fret_distance = 14 * current_fret_distance;
}

}  // namespace tavrin::app
