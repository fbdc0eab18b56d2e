/*
 * Maps each drawing call through the current placement t_ and passes it on to the base canvas.
 * Points and rectangles go through the full map, while radii, widths and text sizes, which have
 * one number for two axes, take a single scale. Transforms are stacked here and clips on the base
 * canvas.
 */
#include "platform/scene/local_canvas.h"

#include <cmath>

namespace tavrin::scene {

// The smaller axis wins, so a circle stays inside its stretched box: with scales 2 and 0.5, radius
// 10 becomes 5. The absolute value keeps lengths positive when an axis is mirrored.
double LocalCanvas::length_scale() const {
  return std::min(std::abs(t_.scale.x), std::abs(t_.scale.y));
}

void LocalCanvas::fill_rect(const render::Rect& r, render::Color c) {
  base_.fill_rect(t_.apply(r), c);
}

void LocalCanvas::fill_rounded_rect(const render::Rect& r, double radius, render::Color c) {
  base_.fill_rounded_rect(t_.apply(r), radius * length_scale(), c);
}

void LocalCanvas::stroke_rounded_rect(const render::Rect& r, double radius, double width,
                                      render::Color c) {
  double s = length_scale();
  base_.stroke_rounded_rect(t_.apply(r), radius * s, width * s, c);
}

void LocalCanvas::line(Vec2 a, Vec2 b, double width, render::Color c) {
  base_.line(t_.apply(a), t_.apply(b), width * length_scale(), c);
}

void LocalCanvas::fill_circle(Vec2 center, double radius, render::Color c) {
  base_.fill_circle(t_.apply(center), radius * length_scale(), c);
}

void LocalCanvas::stroke_circle(Vec2 center, double radius, double width, render::Color c) {
  double s = length_scale();
  base_.stroke_circle(t_.apply(center), radius * s, width * s, c);
}

void LocalCanvas::fill_polygon(std::span<const Vec2> points, render::Color c) {
  points_.clear();
  for (Vec2 p : points) points_.push_back(t_.apply(p));
  base_.fill_polygon(points_, c);
}

void LocalCanvas::text(std::string_view utf8, Vec2 pos, double size, render::Color c,
                       render::Align align) {
  base_.text(utf8, t_.apply(pos), size * std::abs(t_.scale.y), c, align);
}

// Undoes the scaling in text(): with scales {2, 0.5}, size 20 is measured at 10, and a result of
// 40 by 12 comes back as 20 by 24. A flat axis gives 0 instead of a division by zero.
Vec2 LocalCanvas::measure_text(std::string_view utf8, double size) {
  double sy = std::abs(t_.scale.y);
  if (sy == 0) return {};
  Vec2 m = base_.measure_text(utf8, size * sy);
  double sx = std::abs(t_.scale.x);
  return {sx > 0 ? m.x / sx : 0.0, m.y / sy};
}

void LocalCanvas::image(const render::ImagePtr& img, const render::Rect& dst, render::Color tint) {
  base_.image(img, t_.apply(dst), tint);
}

void LocalCanvas::shadow(const render::Rect& r, double radius, double blur, render::Color c) {
  double s = length_scale();
  base_.shadow(t_.apply(r), radius * s, blur * s, c);
}

void LocalCanvas::push_transform(Vec2 offset, double scale) {
  saved_.push_back(t_);
  // The new step goes on the right, so it is applied to a point before the placement around it.
  t_ = t_ * Transform2{{scale, scale}, offset};
}

void LocalCanvas::pop_transform() {
  if (saved_.empty()) return;
  t_ = saved_.back();
  saved_.pop_back();
}

// The rectangle is mapped now, so later transforms do not move a clip already pushed.
void LocalCanvas::push_clip(const render::Rect& r) {
  base_.push_clip(t_.apply(r));
}
void LocalCanvas::pop_clip() {
  base_.pop_clip();
}

}  // namespace tavrin::scene
