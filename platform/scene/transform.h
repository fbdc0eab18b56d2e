#pragma once

// Placement of a node in its parent: a scale per axis, then an offset. Enough for screens laid
// out in frame units, string rows stretched along the neck and the view of the neck.

#include <algorithm>
#include <cmath>

#include "platform/core/vec2.h"
#include "platform/render/canvas.h"

namespace tavrin::scene {

struct Transform2 {
  Vec2 scale{1.0, 1.0};
  Vec2 offset{0.0, 0.0};

  static Transform2 translation(Vec2 offset) { return {{1.0, 1.0}, offset}; }

  Vec2 apply(Vec2 p) const { return {offset.x + p.x * scale.x, offset.y + p.y * scale.y}; }
  // The point whose image is p; a collapsed axis maps everything to 0.
  Vec2 inverse(Vec2 p) const {
    return {scale.x != 0 ? (p.x - offset.x) / scale.x : 0.0,
            scale.y != 0 ? (p.y - offset.y) / scale.y : 0.0};
  }
  render::Rect apply(const render::Rect& r) const {
    Vec2 a = apply(Vec2{r.x, r.y});
    Vec2 b = apply(Vec2{r.x + r.w, r.y + r.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  // this after inner: (this * inner).apply(p) == apply(inner.apply(p)).
  Transform2 operator*(const Transform2& inner) const {
    return {{scale.x * inner.scale.x, scale.y * inner.scale.y}, apply(inner.offset)};
  }
  bool operator==(const Transform2&) const = default;
};

}  // namespace tavrin::scene
