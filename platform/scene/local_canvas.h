/*
 * Declares a canvas that stands in for the frame canvas while a node draws, so drawing code can
 * use local coordinates without knowing where the node sits. It holds the placement in force, a
 * stack of earlier ones for nested transforms, and a reference to the real canvas, which does the
 * drawing.
 */
#pragma once

// A canvas in a node's own coordinates: every call is mapped through the node's placement
// (including a different scale per axis) onto the frame canvas underneath.

#include <vector>

#include "platform/render/canvas.h"
#include "platform/scene/transform.h"

namespace tavrin::scene {

class LocalCanvas final : public render::Canvas {
 public:
  LocalCanvas(render::Canvas& base, const Transform2& t) : base_(base), t_(t) {}

  const Transform2& transform() const { return t_; }
  // Replaces the placement but leaves saved_ alone, so a later pop_transform still returns to what
  // was pushed before.
  void set_transform(const Transform2& t) { t_ = t; }

  // Clears the whole base canvas; the placement plays no part.
  void clear(render::Color c) override { base_.clear(c); }
  void fill_rect(const render::Rect& r, render::Color c) override;
  void fill_rounded_rect(const render::Rect& r, double radius, render::Color c) override;
  void stroke_rounded_rect(const render::Rect& r, double radius, double width,
                           render::Color c) override;
  void line(Vec2 a, Vec2 b, double width, render::Color c) override;
  void fill_circle(Vec2 center, double radius, render::Color c) override;
  void stroke_circle(Vec2 center, double radius, double width, render::Color c) override;
  void fill_polygon(std::span<const Vec2> points, render::Color c) override;
  void text(std::string_view utf8, Vec2 pos, double size, render::Color c,
            render::Align align = render::Align::Left) override;
  Vec2 measure_text(std::string_view utf8, double size) override;
  void image(const render::ImagePtr& img, const render::Rect& dst,
             render::Color tint = {255, 255, 255, 255}) override;
  void shadow(const render::Rect& r, double radius, double blur, render::Color c) override;
  void push_transform(Vec2 offset, double scale) override;
  void pop_transform() override;
  void push_clip(const render::Rect& r) override;
  void pop_clip() override;

 private:
  double length_scale() const;  // for radii and widths

  // Not owned; it must outlive this object.
  render::Canvas& base_;
  Transform2 t_;
  std::vector<Transform2> saved_;
  // Mapped corners for fill_polygon, kept as a member so its memory is reused between calls.
  std::vector<Vec2> points_;
};

}  // namespace tavrin::scene
