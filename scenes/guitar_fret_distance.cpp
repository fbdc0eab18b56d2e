/*
 * Measures the fret spacing on the current screen and stores it in the global state with the slide
 * step derived from it: a spacing of 100 gives 1400.
 */
#include "platform/ui/control.h"
#include "scenes/global.h"
#include "scenes/guitar_neck.h"

namespace tavrin::app {

void get_current_fret_distance(scene::SceneTree& tree) {
  std::vector<scene::Node*> frets = tree.get_nodes_in_group("frets");
  if (frets.empty() || !frets.front()->parent()) return;
  auto* second = dynamic_cast<ui::Control*>(frets.front()->parent()->child(1));
  if (!second) return;
  Global& g = global();
  g.current_fret_distance = second->position.y;
  g.current_slide_step_by_fret_distance = 14 * g.current_fret_distance;
}

}  // namespace tavrin::app
