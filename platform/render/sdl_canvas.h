#pragma once

// The Canvas over an SDL_Renderer: the desktop window's renderer, or a software renderer on a
// memory surface for headless runs. Shapes are batched into one antialiased mesh until a
// texture, a clip change or the end of the frame needs them drawn.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/frame.h"
#include "platform/render/glyph_cache.h"
#include "platform/render/mesh.h"
#include "platform/render/picture_blit.h"

namespace tavrin::render {

class SdlCanvas final : public Canvas {
 public:
  // With `memory_target` (the software renderer's RGBA32 surface) shapes are drawn by our own
  // rasterizer, which keeps the sub-pixel positions SDL's software renderer rounds away.
  SdlCanvas(SDL_Renderer* renderer, std::filesystem::path font_file,
            SDL_Surface* memory_target = nullptr);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  // Starts a frame whose `frame_size` area lands at `offset` with `scale` device pixels per unit;
  // nothing is drawn outside that area, nor outside `only` (frame units, widened to whole
  // pixels) when given. Resets the transform and clip stacks.
  void begin_frame(Vec2 offset, double scale, Vec2 frame_size = FRAME_SIZE,
                   std::optional<Rect> only = std::nullopt);
  // Draws what is still batched.
  void end_frame();
  SDL_Renderer* renderer() const { return renderer_; }
  bool has_font() { return glyphs_.available(); }

  void clear(Color c) override;
  void fill_rect(const Rect& r, Color c) override;
  void fill_rounded_rect(const Rect& r, double radius, Color c) override;
  void stroke_rounded_rect(const Rect& r, double radius, double width, Color c) override;
  void line(Vec2 a, Vec2 b, double width, Color c) override;
  void fill_circle(Vec2 center, double radius, Color c) override;
  void stroke_circle(Vec2 center, double radius, double width, Color c) override;
  void fill_polygon(std::span<const Vec2> points, Color c) override;
  void text(std::string_view utf8, Vec2 pos, double size, Color c,
            Align align = Align::Left) override;
  Vec2 measure_text(std::string_view utf8, double size) override;
  void image(const ImagePtr& img, const Rect& dst, Color tint = {255, 255, 255, 255}) override;
  void shadow(const Rect& r, double radius, double blur, Color c) override;
  void push_transform(Vec2 offset, double scale) override;
  void pop_transform() override;
  void push_clip(const Rect& r) override;
  void pop_clip() override;

 private:
  struct Transform {
    Vec2 offset;
    double scale = 1;
  };
  struct CachedTexture {
    std::weak_ptr<const Image> image;
    SDL_Texture* texture = nullptr;
  };
  // An opaque picture drawn into memory by our own blit.
  struct CachedPicture {
    std::weak_ptr<const Image> image;
    bool opaque = false;
    ScaledPicture scaled;
  };

  Vec2 to_device(Vec2 p) const { return top().offset + p * top().scale; }
  Rect to_device(const Rect& r) const;
  const Transform& top() const { return transforms_.back(); }
  int pixel_size(double size) const;
  void flush();
  void apply_clip();
  SDL_Texture* texture_for(const ImagePtr& img);
  // The memory blit of an opaque picture; nullptr when it has see-through pixels.
  ScaledPicture* picture_for(const ImagePtr& img);

  SDL_Renderer* renderer_;
  SDL_Surface* memory_target_;
  GlyphCache glyphs_;
  Mesh mesh_;
  std::vector<Transform> transforms_{Transform{}};
  std::vector<SDL_Rect> clips_;
  std::vector<Vec2> points_;
  std::vector<uint32_t> codepoints_;  // of the text being drawn or measured
  std::unordered_map<const Image*, CachedTexture> textures_;
  std::unordered_map<const Image*, CachedPicture> pictures_;
};

}  // namespace tavrin::render
