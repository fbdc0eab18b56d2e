/*
 * Fits an image into the control by one scale for both axes, or by stretching it, and draws it
 * tinted and faded.
 */
#include "platform/ui/texture_rect.h"

#include <algorithm>

#include "platform/ui/theme.h"

namespace tavrin::ui {

TextureRect::TextureRect(std::string name, render::ImagePtr img, render::Rect r)
    : Control(std::move(name), r), image(std::move(img)) {}

render::Rect TextureRect::picture_rect() const {
  render::Rect full{0, 0, size.x, size.y};
  if (!image || image->width <= 0 || image->height <= 0 || stretch == Stretch::Scale) return full;
  double sx = size.x / image->width, sy = size.y / image->height;
  // A 100x50 image in 200x200 has scales 2 and 4: centred gives 200x100 at y 50, covered gives
  // 400x200 at x -100.
  double s = stretch == Stretch::KeepAspectCentered ? std::min(sx, sy) : std::max(sx, sy);
  double w = image->width * s, h = image->height * s;
  return {(size.x - w) / 2, (size.y - h) / 2, w, h};
}

void TextureRect::draw(render::Canvas& canvas) {
  if (!image) return;
  bool cover = stretch == Stretch::KeepAspectCovered;
  // A covering picture overhangs the control and must be cut off.
  if (cover) canvas.push_clip({0, 0, size.x, size.y});
  canvas.image(image, picture_rect(), theme::faded(tint, effective_opacity()));
  if (cover) canvas.pop_clip();
}

}  // namespace tavrin::ui
