#pragma once

// Drawing for every control and screen. The same calls draw into the desktop window and into the
// offscreen surface of headless runs. Coordinates are those of the 720 x 1280 frame, after the
// current transform.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/vec2.h"

namespace tavrin::render {

struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  static constexpr Color hex(uint32_t rgb, uint8_t alpha = 255) {
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha};
  }
  constexpr Color with_alpha(uint8_t alpha) const { return {r, g, b, alpha}; }
  constexpr bool operator==(const Color&) const = default;
};

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

// A decoded RGBA picture in memory, shared by whoever draws it. The canvas keeps a device
// texture per image for as long as the image lives.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
};
using ImagePtr = std::shared_ptr<const Image>;

enum class Align { Left, Center, Right };

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void clear(Color c) = 0;
  virtual void fill_rect(const Rect& r, Color c) = 0;
  virtual void fill_rounded_rect(const Rect& r, double radius, Color c) = 0;
  virtual void stroke_rounded_rect(const Rect& r, double radius, double width, Color c) = 0;
  virtual void line(Vec2 a, Vec2 b, double width, Color c) = 0;
  virtual void fill_circle(Vec2 center, double radius, Color c) = 0;
  virtual void stroke_circle(Vec2 center, double radius, double width, Color c) = 0;
  virtual void fill_polygon(std::span<const Vec2> points, Color c) = 0;
  // Text drawn in DejaVu Sans with its top-left (Left), top-centre or top-right at pos.
  virtual void text(std::string_view utf8, Vec2 pos, double size, Color c,
                    Align align = Align::Left) = 0;
  virtual Vec2 measure_text(std::string_view utf8, double size) = 0;
  // The picture scaled into dst, modulated by tint.
  virtual void image(const ImagePtr& img, const Rect& dst, Color tint = {255, 255, 255, 255}) = 0;
  // A soft shadow: the rounded rectangle with edges fading out over `blur` units.
  virtual void shadow(const Rect& r, double radius, double blur, Color c) {
    (void)blur;
    fill_rounded_rect(r, radius, c);
  }

  // Transforms compose: a point p is drawn at offset + p * scale of the enclosing transform.
  virtual void push_transform(Vec2 offset, double scale) = 0;
  virtual void pop_transform() = 0;
  // Clip to r (in current coordinates), intersected with the enclosing clip.
  virtual void push_clip(const Rect& r) = 0;
  virtual void pop_clip() = 0;
};

}  // namespace tavrin::render
