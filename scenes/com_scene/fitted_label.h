#pragma once

#include <string>

#include "platform/ui/label.h"

namespace tavrin::app {

// A one-line label that ends a text too long for its width with "…" (left, centred or right
// aligned); the tree dump keeps the whole text.
class FittedLabel final : public ui::Label {
 public:
  using ui::Label::Label;
  void draw(render::Canvas& canvas) override;

 private:
  std::string fit(render::Canvas& canvas) const;

  std::string fitted_, fitted_for_;
  double fitted_width_ = -1;
  double fitted_text_width_ = 0;  // the cut text's width, for a centred or right-aligned label
};

}  // namespace tavrin::app
