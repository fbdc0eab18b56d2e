#pragma once

// The chord screens reached from the chord pad's add menu: the chord browser, the user chord list
// and the custom chord builder, and the pad they all lead back to.

#include "platform/scene/scene_tree.h"

namespace tavrin::app {

inline constexpr const char* CHORD_PAD_SCREEN = "scenes/chord_parts/chords_guitar";
inline constexpr const char* CHORD_BROWSER_SCREEN = "scenes/chord_parts/chord_builder";
inline constexpr const char* USER_CHORD_LIST_SCREEN = "scenes/chord_parts/user_custom_chord_list";
inline constexpr const char* CUSTOM_CHORD_BUILDER_SCREEN =
    "scenes/chord_parts/custom_chords_builder";

void register_chord_screens(scene::SceneTree& tree);

}  // namespace tavrin::app
