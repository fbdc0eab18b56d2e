#pragma once

// How the desktop window's frame reaches the screen, kept between frames so that a frame in
// which only a part changed (an indicator that beats, a string that glows) draws that part
// alone. Through the GPU: the frame is drawn into a texture, which goes to the window whole.
// Where the GPU is itself a program (llvmpipe and the like: a virtual machine, a remote desktop,
// Xvfb), our own rasterizer draws the frame in memory, as headless runs do, and only the part
// that changed is put on the window: a fraction of the software GPU's cost. Main thread only.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/canvas.h"
#include "platform/render/sdl_canvas.h"

namespace tavrin::shell {

// The frame's place in the window's pixels.
struct FramePlace {
  Vec2 offset;       // of the frame's top-left corner
  double scale = 1;  // pixels per frame unit
  SDL_Rect pixels{};
};

class WindowFrame {
 public:
  // The GPU's renderer for `window`, or our rasterizer where that renderer is a software one or
  // the system has no graphics device to give one (TAVRIN_WINDOW_FRAME=gpu or =memory asks for
  // one way, for measurements and tests). Null with the reason when the window can be drawn in
  // neither way.
  static std::unique_ptr<WindowFrame> open(SDL_Window* window,
                                           const std::filesystem::path& font_file,
                                           std::string* error);
  virtual ~WindowFrame() = default;

  // The window's size in pixels (more than in window units on high-DPI screens).
  virtual void output_size(int* w, int* h) const = 0;
  // Starts a frame at `place`: the whole frame, or `area` (frame units) of the one kept. The
  // canvas is valid until finish().
  virtual render::SdlCanvas& begin(const FramePlace& place, std::optional<render::Rect> area) = 0;
  // The frame drawn is handed to the window; present() shows it.
  virtual void finish() = 0;
  virtual void present() = 0;
  // The frame as drawn (what present() shows), as a PNG.
  virtual bool save(const std::filesystem::path& path, std::string* error) const = 0;
  // The window's pixels were lost (a lost device, a resize): the next frame is drawn whole.
  virtual void lost() = 0;
  // Which way: "gpu" or "memory".
  virtual const char* kind() const = 0;
};

}  // namespace tavrin::shell
