#pragma once

// A text in a rectangle: aligned left, centred or right, centred vertically, on one line or
// wrapped at spaces to the rectangle's width.

#include <string>
#include <vector>

#include "platform/ui/control.h"

namespace tavrin::ui {

class Label : public Control {
 public:
  explicit Label(std::string name = {}, std::string text = {}, render::Rect rect = {});
  std::string_view type_name() const override { return "Label"; }

  const std::string& text() const { return text_; }
  void set_text(std::string text);

  double font_size;
  render::Color color;
  render::Align align = render::Align::Left;
  bool vertical_center = true;
  bool autowrap = false;

  std::string display_text() const override { return text_; }
  void draw(render::Canvas& canvas) override;

 private:
  std::string text_;
  // The wrapped lines, kept while text, size and width stay the same.
  std::vector<std::string> lines_;
  double lines_size_ = -1, lines_width_ = -1;
  std::string lines_text_;
};

}  // namespace tavrin::ui
