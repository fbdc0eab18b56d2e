#pragma once

// The desktop: a portrait window (450 x 800, resizable; the 720 x 1280 frame keeps its aspect,
// letter-boxed), frames at the display's rate, input handled the moment it arrives.

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/scene/scene_tree.h"
#include "platform/shell/replay.h"
#include "platform/shell/run_result.h"

namespace tavrin::shell {

struct WindowOptions {
  std::filesystem::path font_file;
  // F12 saves a screenshot here.
  std::filesystem::path screenshot_dir;
  // A replay played on the real clock; the run then ends as a headless one would.
  std::optional<Replay> replay;
  // After each frame's logic: the audio engine's main-thread work.
  std::function<void()> after_frame;
  int width = 450;
  int height = 800;
};

// Needs SDL's video; initialises it when nobody has. Runs until the app quits or the window
// closes.
RunResult run_window(scene::SceneTree& tree, const WindowOptions& options);

// A free name for an F12 screenshot in dir: "tavrin-20260130-141502.png", numbered when taken.
std::filesystem::path screenshot_path(const std::filesystem::path& dir);

}  // namespace tavrin::shell
