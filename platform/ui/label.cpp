/*
 * Draws a text as one line or as wrapped lines, stacking them from a top offset and passing the
 * alignment on to the canvas with a matching anchor.
 */
#include "platform/ui/label.h"

#include "platform/ui/text_layout.h"
#include "platform/ui/theme.h"

namespace tavrin::ui {

Label::Label(std::string name, std::string text, render::Rect r)
    : Control(std::move(name), r),
      font_size(theme::FONT_SIZE),
      color(theme::TEXT),
      text_(std::move(text)) {}

void Label::set_text(std::string text) {
  // An equal text returns early, so setting the same caption repeatedly queues no redraw.
  if (text == text_) return;
  text_ = std::move(text);
  queue_redraw();
}

void Label::draw(render::Canvas& canvas) {
  if (text_.empty()) return;
  render::Color c = theme::faded(color, effective_opacity());
  double line_h = font_size * 1.25;
  if (autowrap) {
    if (lines_text_ != text_ || lines_size_ != font_size || lines_width_ != size.x) {
      lines_ = wrap_text(canvas, text_, font_size, size.x);
      lines_text_ = text_;
      lines_size_ = font_size;
      lines_width_ = size.x;
    }
  } else {
    lines_.assign(1, text_);
  }
  double total = line_h * double(lines_.size());
  double y = vertical_center ? (size.y - total) / 2 : 0.0;
  double x = align == render::Align::Left     ? 0.0
             : align == render::Align::Center ? size.x / 2
                                              : size.x;
  for (const std::string& line : lines_) {
    // A line box is 1.25 times the font size, and half the surplus goes above the text: size 40
    // gives a box of 50 and an offset of 5.
    canvas.text(line, {x, y + (line_h - font_size) / 2}, font_size, c, align);
    y += line_h;
  }
}

}  // namespace tavrin::ui
