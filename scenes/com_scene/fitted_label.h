#pragma once

#include <string>

#include "platform/ui/label.h"

namespace tavrin::app {

// A one-line label that ends a text too long for its width with "…"; the tree dump keeps the
// whole text.
class FittedLabel final : public ui::Label {
 public:
  using ui::Label::Label;
  void draw(render::Canvas& canvas) override;

 private:
  std::string fit(render::Canvas& canvas) const;

  std::string fitted_, fitted_for_;
  double fitted_width_ = -1;
};

}  // namespace tavrin::app
