/*
 * Draws frames into a memory surface through SDL's software renderer and reads the pixels back.
 * Surface, renderer and canvas are built in that order, each needing the one before, and the first
 * failure leaves the canvas null. The frame calls use the canvas unchecked, so ok() must hold
 * first.
 */
#include "platform/render/offscreen.h"

#include <vector>

#include "platform/render/image.h"

namespace tavrin::render {

OffscreenFrame::OffscreenFrame(std::filesystem::path font_file, int width, int height, double scale)
    : scale_(scale) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) return;
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) return;
  canvas_ = std::make_unique<SdlCanvas>(renderer_, std::move(font_file), surface_);
}

OffscreenFrame::~OffscreenFrame() {
  // Left to member destruction, the canvas would outlive the renderer it was given.
  canvas_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

SdlCanvas& OffscreenFrame::begin_frame() {
  // The size goes in as frame units: 1280 pixels at scale 2 are 640.
  canvas_->begin_frame({0, 0}, scale_, {surface_->w / scale_, surface_->h / scale_});
  return *canvas_;
}

void OffscreenFrame::end_frame() {
  canvas_->end_frame();
  // SDL may batch draw commands; flushing runs them before the pixels are read.
  SDL_RenderFlush(renderer_);
}

Color OffscreenFrame::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
  // RGBA32 is r, g, b, a in memory order on any endianness.
  const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool OffscreenFrame::save_png(const std::filesystem::path& path, std::string* error) const {
  if (!surface_) {
    if (error) *error = "no frame to save";
    return false;
  }
  // A frame is opaque; the blender's rounding must not leave it faintly see-through.
  std::vector<uint8_t> rgba(size_t(surface_->w) * surface_->h * 4);
  for (int y = 0; y < surface_->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    // Output rows are packed at w * 4 bytes, dropping any pitch padding.
    uint8_t* out = rgba.data() + size_t(y) * surface_->w * 4;
    for (int x = 0; x < surface_->w; ++x) {
      out[4 * x] = row[4 * x];
      out[4 * x + 1] = row[4 * x + 1];
      out[4 * x + 2] = row[4 * x + 2];
      out[4 * x + 3] = 255;
    }
  }
  return write_png(path, surface_->w, surface_->h, rgba.data(), surface_->w * 4, error);
}

}  // namespace tavrin::render
