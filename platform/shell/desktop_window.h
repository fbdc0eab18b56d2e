#pragma once

// The desktop: a portrait window (450 x 800, resizable; the 720 x 1280 frame keeps its aspect,
// letter-boxed), input handled the moment it arrives. Frames run at the display's rate while
// anything has work and are drawn only when something visible changed, and then only the part
// that changed where only a part did (window_frame.h); a still app sleeps until the next input,
// timer or expected audio report.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/scene_tree.h"
#include "platform/shell/frame_step.h"
#include "platform/shell/replay.h"
#include "platform/shell/run_result.h"

union SDL_Event;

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

// The desktop's window, one frame at a time (the frame step the page drives too). run_window
// drives it: wait, then a frame, until either says the run is over; a caller handed its frames
// calls handle_pending() and frame() itself. Main thread only; tree and options outlive it.
class DesktopWindow {
 public:
  DesktopWindow(scene::SceneTree& tree, const WindowOptions& options);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Needs SDL's video; starts it when nobody has. False when there is no window: result() says
  // why.
  bool open();
  // Between frames: input handled as it arrives until the next frame is due; a still app sleeps
  // here until the next input, timer or expected report. False once the window is closed.
  bool wait();
  // One SDL event, the moment it arrives.
  void handle(const SDL_Event& e);
  // Whatever input is waiting, without waiting for more.
  void handle_pending();
  // One frame: its logic, then the draw, an F12 screenshot and the present when they are due.
  // False once the run is over: the app quit, the replay ended or failed.
  bool frame();
  const RunResult& result() const;

 private:
  struct State;

  // The whole frame, or only `area` (frame units) of the frame kept from the last one.
  void draw(std::optional<render::Rect> area);
  void screenshot();
  bool save_drawn(const std::filesystem::path& path, std::string* error);
  bool replay_failed();

  std::unique_ptr<State> state_;
};

// Runs a DesktopWindow until the app quits or the window closes.
RunResult run_window(scene::SceneTree& tree, const WindowOptions& options);

// A free name for an F12 screenshot in dir: "tavrin-20260130-141502.png", numbered when taken.
std::filesystem::path screenshot_path(const std::filesystem::path& dir);

}  // namespace tavrin::shell
