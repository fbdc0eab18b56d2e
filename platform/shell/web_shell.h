#pragma once

// The browser: the app draws into the page's canvas, which the page sizes to the screen (the
// 720 x 1280 frame letter-boxed in it, at the screen's pixel density). The browser's animation
// frames drive the frames; as on the desktop, frames run only while anything has work and are
// drawn only when something visible changed, so an untouched page draws nothing.

#include "platform/scene/scene_tree.h"
#include "platform/shell/desktop_window.h"
#include "platform/shell/run_result.h"

namespace tavrin::shell {

// Runs until the app quits, answering the browser between frames; options as for the desktop
// window (no icon, screenshots or replay in the page). Needs SDL's video.
RunResult run_page(scene::SceneTree& tree, const WindowOptions& options);

}  // namespace tavrin::shell
