#pragma once

// The desktop: a portrait window (450 x 800, resizable; the 720 x 1280 frame keeps its aspect,
// letter-boxed), input handled the moment it arrives. Frames run at the display's rate while
// anything has work and are drawn only when something visible changed; a still app sleeps until
// the next input, timer or expected audio report.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/scene/scene_tree.h"
#include "platform/shell/replay.h"
#include "platform/shell/run_result.h"

namespace tavrin::shell {

struct WindowOptions {
  std::filesystem::path font_file;
  // The window's icon (a PNG); none when empty or unreadable.
  std::filesystem::path icon_file;
  // F12 saves a screenshot here.
  std::filesystem::path screenshot_dir;
  // A replay played on the real clock; the run then ends as a headless one would.
  std::optional<Replay> replay;
  // After each frame's logic: the audio engine's main-thread work.
  std::function<void()> after_frame;
  // Whether after_frame waits for something (a sound that may end, a recording): frames run
  // while it does.
  std::function<bool()> awaits_reports;
  // After F12: where the screenshot went, or why it could not be saved (path then empty).
  std::function<void(const std::filesystem::path& path, const std::string& error)> on_screenshot;
  int width = 450;
  int height = 800;
};

// Starts SDL's video (and sensors) for the window, refusing a driver that shows nothing (SDL's
// offscreen and dummy ones) unless SDL_VIDEODRIVER asks for it; false with the reason.
bool start_video(std::string* error);
void stop_video();

// Needs SDL's video; starts it when nobody has. Runs until the app quits or the window closes.
RunResult run_window(scene::SceneTree& tree, const WindowOptions& options);

// A free name for an F12 screenshot in dir: "tavrin-20260130-141502.png", numbered when taken.
std::filesystem::path screenshot_path(const std::filesystem::path& dir);

}  // namespace tavrin::shell
