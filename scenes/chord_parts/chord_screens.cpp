/*
 * Gives the scene tree a factory for each of the three chord screens under its path. The pad opens
 * a screen only if has_screen knows its path, so this must run before its menus are used.
 */
#include "scenes/chord_parts/chord_screens.h"

#include <memory>

#include "scenes/chord_parts/chord_builder.h"
#include "scenes/chord_parts/custom_chords_builder.h"
#include "scenes/chord_parts/user_custom_chord_list.h"

namespace tavrin::app {

void register_chord_screens(scene::SceneTree& tree) {
  tree.register_screen(CHORD_BROWSER_SCREEN, [] { return std::make_unique<ChordBuilder>(); });
  tree.register_screen(USER_CHORD_LIST_SCREEN,
                       [] { return std::make_unique<UserCustomChordList>(); });
  tree.register_screen(CUSTOM_CHORD_BUILDER_SCREEN,
                       [] { return std::make_unique<CustomChordsBuilder>(); });
}

}  // namespace tavrin::app
