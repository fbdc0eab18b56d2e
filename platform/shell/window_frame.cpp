#include "platform/shell/window_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/render/frame.h"
#include "platform/render/image.h"

namespace tavrin::shell {

namespace {

constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER

// The renderer draws with the CPU: SDL's own software renderer, or an OpenGL that is a program
// (Mesa's llvmpipe, softpipe, swrast).
bool draws_in_software(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  if (std::strcmp(info.name, "software") == 0) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get ? get(GL_RENDERER_NAME) : nullptr;
  if (!name) return false;
  const std::string gpu(reinterpret_cast<const char*>(name));
  for (const char* program : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (gpu.find(program) != std::string::npos) return true;
  return false;
}

// Drawing on a GPU goes through a device node on Linux (/dev/dri for Mesa's drivers, /dev/nvidia*
// for NVIDIA's own). Without one, any OpenGL there is a program, and making its renderer only to
// learn that costs the start more than the rest of the first frame (llvmpipe's context).
bool no_graphics_device() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code ec;
  for (const char* node : {"/dev/dri", "/dev/nvidia0", "/dev/nvidiactl"})
    if (std::filesystem::exists(node, ec)) return false;
  return true;
#else
  return false;
#endif
}

// The frame's pixels, whole, as a PNG: opaque, whatever the blender's rounding left in alpha.
bool save_pixels(const uint8_t* rgba, int w, int h, int pitch, const std::filesystem::path& path,
                 std::string* error) {
  if (w <= 0 || h <= 0) {
    if (error) *error = "the window shows no frame";
    return false;
  }
  std::vector<uint8_t> out(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y) {
    std::memcpy(out.data() + size_t(y) * size_t(w) * 4, rgba + size_t(y) * size_t(pitch),
                size_t(w) * 4);
    for (int x = 0; x < w; ++x) out[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] = 255;
  }
  return render::write_png(path, w, h, out.data(), w * 4, error);
}

// Whole pixels around `area` of the frame at `place`, within the frame's pixels: what the canvas
// draws again for it.
SDL_Rect pixels_around(const FramePlace& place, const render::Rect& area) {
  const int x0 = std::max(0, int(std::floor(area.x * place.scale)) - 1);
  const int y0 = std::max(0, int(std::floor(area.y * place.scale)) - 1);
  const int x1 = std::min(place.pixels.w, int(std::ceil((area.x + area.w) * place.scale)) + 1);
  const int y1 = std::min(place.pixels.h, int(std::ceil((area.y + area.h) * place.scale)) + 1);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The GPU's renderer: the frame drawn into a texture that outlives the present (the window's
// own buffer holds nothing worth keeping after one), then into the letter-boxed window whole.
class GpuFrame final : public WindowFrame {
 public:
  GpuFrame(SDL_Renderer* renderer, const std::filesystem::path& font_file)
      : renderer_(renderer), canvas_(std::in_place, renderer, font_file) {
    SDL_RendererInfo info{};
    targets_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  }
  ~GpuFrame() override {
    canvas_.reset();
    drop_texture();
    SDL_DestroyRenderer(renderer_);
  }

  void output_size(int* w, int* h) const override { SDL_GetRendererOutputSize(renderer_, w, h); }

  render::SdlCanvas& begin(const FramePlace& place, std::optional<render::Rect> area) override {
    place_ = place;
    kept_ = targets_ && place.pixels.w > 0 && place.pixels.h > 0 && ensure_texture();
    if (!kept_ || fresh_) area.reset();
    fresh_ = false;
    if (kept_) {
      SDL_SetRenderTarget(renderer_, texture_);
      canvas_->begin_frame({0, 0}, place.scale, render::FRAME_SIZE, area);
    } else {
      clear_window();
      canvas_->begin_frame(place.offset, place.scale, render::FRAME_SIZE);
    }
    canvas_->clear(render::Color{0, 0, 0, 255});
    return *canvas_;
  }

  void finish() override {
    canvas_->end_frame();
    if (kept_) {
      SDL_SetRenderTarget(renderer_, nullptr);
      clear_window();
      SDL_RenderCopy(renderer_, texture_, nullptr, &place_.pixels);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderFlush(renderer_);
  }

  void present() override { SDL_RenderPresent(renderer_); }

  bool save(const std::filesystem::path& path, std::string* error) const override {
    const SDL_Rect& a = place_.pixels;
    if (a.w <= 0 || a.h <= 0) return save_pixels(nullptr, 0, 0, 0, path, error);
    std::vector<uint8_t> pixels(size_t(a.w) * size_t(a.h) * 4);
    if (SDL_RenderReadPixels(renderer_, &a, SDL_PIXELFORMAT_RGBA32, pixels.data(), a.w * 4) != 0) {
      if (error) *error = std::string("cannot read the window: ") + SDL_GetError();
      return false;
    }
    return save_pixels(pixels.data(), a.w, a.h, a.w * 4, path, error);
  }

  void lost() override { drop_texture(); }
  const char* kind() const override { return "gpu"; }

 private:
  void clear_window() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
  }
  bool ensure_texture() {
    if (texture_ && w_ == place_.pixels.w && h_ == place_.pixels.h) return true;
    drop_texture();
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 place_.pixels.w, place_.pixels.h);
    if (!texture_) return false;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    w_ = place_.pixels.w;
    h_ = place_.pixels.h;
    fresh_ = true;
    return true;
  }
  void drop_texture() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    w_ = h_ = 0;
  }

  SDL_Renderer* renderer_;
  std::optional<render::SdlCanvas> canvas_;
  bool targets_ = false;
  SDL_Texture* texture_ = nullptr;
  int w_ = 0, h_ = 0;
  bool fresh_ = true;  // the texture's pixels are new
  bool kept_ = false;
  FramePlace place_;
};

// Our own rasterizer into memory (as headless runs draw), then only the pixels that changed onto
// the window's surface.
class MemoryFrame final : public WindowFrame {
 public:
  MemoryFrame(SDL_Window* window, std::filesystem::path font_file)
      : window_(window), font_file_(std::move(font_file)) {}
  ~MemoryFrame() override { drop_memory(); }

  // The window gives its surface, and memory for a first frame of its size is there.
  bool ok() {
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window) return false;
    place_.pixels = {0, 0, window->w, window->h};
    ensure_memory();
    return memory_ != nullptr;
  }

  void output_size(int* w, int* h) const override {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    *w = s ? s->w : 0;
    *h = s ? s->h : 0;
  }

  render::SdlCanvas& begin(const FramePlace& place, std::optional<render::Rect> area) override {
    place_ = place;
    if (ensure_memory() || whole_next_) area.reset();
    whole_next_ = false;
    changed_ = area ? std::optional<SDL_Rect>(pixels_around(place, *area)) : std::nullopt;
    canvas_->begin_frame({0, 0}, place.scale, render::FRAME_SIZE, area);
    canvas_->clear(render::Color{0, 0, 0, 255});
    return *canvas_;
  }

  void finish() override {
    canvas_->end_frame();
    SDL_RenderFlush(renderer_);
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window || !memory_) return;
    SDL_Rect from = changed_.value_or(SDL_Rect{0, 0, memory_->w, memory_->h});
    if (!changed_) SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
    to_ = {place_.pixels.x + from.x, place_.pixels.y + from.y, from.w, from.h};
    SDL_Rect to = to_;
    SDL_BlitSurface(memory_, &from, window, &to);
  }

  void present() override {
    if (changed_)
      SDL_UpdateWindowSurfaceRects(window_, &to_, 1);
    else
      SDL_UpdateWindowSurface(window_);
  }

  bool save(const std::filesystem::path& path, std::string* error) const override {
    if (!memory_) return save_pixels(nullptr, 0, 0, 0, path, error);
    return save_pixels(static_cast<const uint8_t*>(memory_->pixels), memory_->w, memory_->h,
                       memory_->pitch, path, error);
  }

  void lost() override { whole_next_ = true; }
  const char* kind() const override { return "memory"; }

 private:
  // Memory of the frame's size; true when it is new (to be drawn whole). Should a new size find
  // no memory, the frame goes on in the old one.
  bool ensure_memory() {
    const int w = std::max(1, place_.pixels.w), h = std::max(1, place_.pixels.h);
    if (memory_ && memory_->w == w && memory_->h == h) return false;
    SDL_Surface* memory = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = memory ? SDL_CreateSoftwareRenderer(memory) : nullptr;
    if (!renderer) {
      if (memory) SDL_FreeSurface(memory);
      return true;
    }
    drop_memory();
    memory_ = memory;
    renderer_ = renderer;
    SDL_SetSurfaceBlendMode(memory_, SDL_BLENDMODE_NONE);
    canvas_.emplace(renderer_, font_file_, memory_);
    return true;
  }
  void drop_memory() {
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (memory_) SDL_FreeSurface(memory_);
    renderer_ = nullptr;
    memory_ = nullptr;
  }

  SDL_Window* window_;
  std::filesystem::path font_file_;
  SDL_Surface* memory_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::optional<render::SdlCanvas> canvas_;
  FramePlace place_;
  std::optional<SDL_Rect> changed_;
  SDL_Rect to_{};
  bool whole_next_ = true;
};

}  // namespace

std::unique_ptr<WindowFrame> WindowFrame::open(SDL_Window* window,
                                               const std::filesystem::path& font_file,
                                               std::string* error) {
  // Measurements and tests may ask for one way (TAVRIN_WINDOW_FRAME=gpu or memory).
  const char* asked = std::getenv("TAVRIN_WINDOW_FRAME");
  const std::string way = asked ? asked : "";
  // No vsync: the loop paces frames itself and keeps listening for input between them.
  const bool memory_first = way == "memory" || (way != "gpu" && no_graphics_device());
  SDL_Renderer* renderer =
      memory_first ? nullptr : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer || (way != "gpu" && draws_in_software(renderer))) {
    if (renderer) SDL_DestroyRenderer(renderer);
    // The window's surface as the system gives it, not one emulated by a renderer again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    auto memory = std::make_unique<MemoryFrame>(window, font_file);
    if (memory->ok()) return memory;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    if (error) *error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  return std::make_unique<GpuFrame>(renderer, font_file);
}

}  // namespace tavrin::shell
