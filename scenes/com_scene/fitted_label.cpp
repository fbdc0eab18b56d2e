/*
 * Draws a single line of text and shortens it with an ellipsis when it is wider than the label.
 * The cut text is kept between draws and measured again when the text or the width changes.
 */
#include "scenes/com_scene/fitted_label.h"

#include <cstdint>

#include "platform/ui/theme.h"

namespace tavrin::app {

namespace {
constexpr double ELLIPSIS_GAP = 8;
}

void FittedLabel::draw(render::Canvas& canvas) {
  if (text().empty()) return;
  if (fitted_for_ != text() || fitted_width_ != size.x) {
    fitted_ = fit(canvas);
    fitted_for_ = text();
    fitted_width_ = size.x;
    fitted_text_width_ =
        align == render::Align::Left ? 0 : canvas.measure_text(fitted_, font_size).x;
  }
  double x = 0;
  if (align == render::Align::Center) x = (size.x - fitted_text_width_) / 2;
  if (align == render::Align::Right) x = size.x - fitted_text_width_;
  canvas.text(fitted_, {x, (size.y - font_size) / 2}, font_size,
              ui::theme::faded(color, effective_opacity()));
}

std::string FittedLabel::fit(render::Canvas& canvas) const {
  const std::string& t = text();
  if (canvas.measure_text(t, font_size).x <= size.x) return t;
  // Room left for the prefix once the ellipsis and a small gap are taken off.
  const double room = size.x - canvas.measure_text("…", font_size).x - ELLIPSIS_GAP;
  // The longest prefix that fits, cut at a character boundary.
  size_t lo = 0, hi = t.size();
  // Steps back over UTF-8 continuation bytes (10xxxxxx), so a cut never splits a character.
  auto boundary = [&t](size_t n) {
    while (n > 0 && n < t.size() && (uint8_t(t[n]) & 0xC0) == 0x80) --n;
    return n;
  };
  while (lo < hi) {
    // Rounded up so that lo = mid always advances; stepping back onto lo ends the search.
    const size_t mid = boundary((lo + hi + 1) / 2);
    if (mid <= lo) break;
    if (canvas.measure_text(std::string_view(t).substr(0, mid), font_size).x <= room)
      lo = mid;
    else
      hi = mid - 1;
  }
  return t.substr(0, boundary(lo)) + "…";
}

}  // namespace tavrin::app
