#pragma once

// What a playing screen (the guitar screen or the chord pad) offers the dialogs on top of it, and
// the reference to the one that is up (`guitar_node`), kept in the app's context.

#include <type_traits>

#include "platform/scene/node.h"
#include "platform/scene/node_handle.h"
#include "scenes/global/app_context.h"

namespace tavrin::app {

class PlayingScreen {
 public:
  virtual ~PlayingScreen() = default;

  // True while the exit dialog is up; the exit dialog sets and clears it, and the screen opens a
  // new exit dialog on the back request only while it is false.
  bool exit_dialog_is_added = false;
};

// The playing screen that is up, or nullptr (also once it has been freed).
inline PlayingScreen* current_playing_screen() {
  return dynamic_cast<PlayingScreen*>(context().playing_screen.get());
}

inline scene::Node* current_playing_screen_node() {
  return context().playing_screen.get();
}

// A playing screen registers itself when it starts...
template <class Screen>
void set_current_playing_screen(Screen* screen) {
  static_assert(std::is_base_of_v<scene::Node, Screen> && std::is_base_of_v<PlayingScreen, Screen>,
                "a playing screen is a node and a PlayingScreen");
  context().playing_screen = scene::NodeHandle<scene::Node>(screen);
}

// ...and forgets itself when it leaves, unless another screen has registered since.
inline void clear_current_playing_screen(const scene::Node* screen) {
  context().playing_screen.reset_if(screen);
}

}  // namespace tavrin::app
