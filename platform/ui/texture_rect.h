#pragma once

// A picture in a rectangle: stretched to fill it, or kept in proportion and centred.

#include <string>

#include "platform/ui/control.h"

namespace tavrin::ui {

class TextureRect : public Control {
 public:
  enum class Stretch { Scale, KeepAspectCentered, KeepAspectCovered };

  explicit TextureRect(std::string name = {}, render::ImagePtr image = {}, render::Rect rect = {});
  std::string_view type_name() const override { return "TextureRect"; }

  render::ImagePtr image;
  Stretch stretch = Stretch::Scale;
  render::Color tint{255, 255, 255, 255};

  // Where the picture lands inside the rectangle.
  render::Rect picture_rect() const;
  void draw(render::Canvas& canvas) override;
};

}  // namespace tavrin::ui
