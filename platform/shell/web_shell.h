#pragma once

// The browser: the app draws into the page's canvas, which the page sizes to the screen (the
// 720 x 1280 frame letter-boxed in it, at the screen's pixel density). The browser's animation
// frames drive the frame step the desktop window drives (frame_step.h): frames run only while
// anything has work and are drawn only when something visible changed, so an untouched page
// draws nothing, and a still page asks the browser for no frames until input or a timer wakes
// it. Input is taken the moment the browser gives it, so a finger landing is heard before the
// next frame.

#include <functional>

#include "platform/scene/scene_tree.h"
#include "platform/shell/desktop_window.h"
#include "platform/shell/run_result.h"

namespace tavrin::shell {

// Hands the run to the browser's animation frames and gives up the caller's stack: what the run
// needs must live on the heap. Returns only when the page's canvas cannot be used (the reason).
// Once the app has quit, `ended` gets the run's result outside any frame and gives the program's
// exit status, with which the program then exits. Options as for the desktop window (no icon,
// screenshots or replay in the page). Needs SDL's video.
RunResult run_page(scene::SceneTree& tree, WindowOptions options,
                   std::function<int(RunResult)> ended);

}  // namespace tavrin::shell
