#pragma once

// A frame drawn into memory instead of a window: the headless runs' screen, screenshots and
// benchmarks. The same SdlCanvas code draws here as in the window.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/frame.h"
#include "platform/render/sdl_canvas.h"

namespace tavrin::render {

class OffscreenFrame {
 public:
  // A width x height RGBA picture; `scale` device pixels per frame unit.
  OffscreenFrame(std::filesystem::path font_file, int width = FRAME_WIDTH,
                 int height = FRAME_HEIGHT, double scale = 1.0);
  ~OffscreenFrame();
  OffscreenFrame(const OffscreenFrame&) = delete;
  OffscreenFrame& operator=(const OffscreenFrame&) = delete;

  bool ok() const { return canvas_ != nullptr; }
  // Starts drawing a frame; the canvas is valid until end_frame().
  SdlCanvas& begin_frame();
  void end_frame();

  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  Color pixel(int x, int y) const;
  bool save_png(const std::filesystem::path& path, std::string* error = nullptr) const;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlCanvas> canvas_;
  double scale_;
};

}  // namespace tavrin::render
