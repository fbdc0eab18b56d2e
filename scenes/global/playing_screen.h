#pragma once

// What a playing screen (the guitar screen or the chord pad) offers the dialogs on top of it, and
// the process-wide reference to the one that is up (`guitar_node`).

#include <type_traits>

#include "platform/scene/node.h"
#include "platform/scene/node_handle.h"

namespace tavrin::app {

class PlayingScreen {
 public:
  virtual ~PlayingScreen() = default;

  // True while the exit dialog is up; the exit dialog sets and clears it, and the screen opens a
  // new exit dialog on the back request only while it is false.
  bool exit_dialog_is_added = false;
};

namespace detail {
inline scene::NodeHandle<scene::Node>& playing_screen_handle() {
  static scene::NodeHandle<scene::Node> handle;
  return handle;
}
}  // namespace detail

// The playing screen that is up, or nullptr (also once it has been freed).
inline PlayingScreen* current_playing_screen() {
  return dynamic_cast<PlayingScreen*>(detail::playing_screen_handle().get());
}

inline scene::Node* current_playing_screen_node() {
  return detail::playing_screen_handle().get();
}

// A playing screen registers itself when it starts...
template <class Screen>
void set_current_playing_screen(Screen* screen) {
  static_assert(std::is_base_of_v<scene::Node, Screen> && std::is_base_of_v<PlayingScreen, Screen>,
                "a playing screen is a node and a PlayingScreen");
  detail::playing_screen_handle() = scene::NodeHandle<scene::Node>(screen);
}

// ...and forgets itself when it leaves, unless another screen has registered since.
inline void clear_current_playing_screen(const scene::Node* screen) {
  detail::playing_screen_handle().reset_if(screen);
}

}  // namespace tavrin::app
