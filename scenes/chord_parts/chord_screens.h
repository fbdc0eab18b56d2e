#pragma once

// The chord screens reached from the chord pad's add menu: the chord browser, the user chord list
// and the custom chord builder, and the pad they all lead back to.

#include "platform/scene/scene_tree.h"
#include "scenes/app/screen_paths.h"

namespace tavrin::app {

void register_chord_screens(scene::SceneTree& tree);

}  // namespace tavrin::app
