/*
 * Takes the fret spacing from the scene: the y offset of the second child under the first fret's
 * parent. Without such a child the old values stay.
 */
#include "platform/scene/node.h"
#include "platform/scene/scene_tree.h"
#include "scenes/global.h"

namespace tavrin::app {

void Global::get_current_fret_distance(scene::SceneTree* tree) {
  if (!tree) tree = scene_tree;
  if (!tree) return;
  std::vector<scene::Node*> frets = tree->get_nodes_in_group("frets");
  if (frets.empty() || !frets.front()->parent()) return;
  scene::Node* container = frets.front()->parent();
  scene::Node* second = container->child(1);
  if (!second) return;
  current_fret_distance = second->local_transform().offset.y;
  // A spacing of 192 gives 2688.
  current_slide_step_by_fret_distance = 14.0 * current_fret_distance;
}

}  // namespace tavrin::app
