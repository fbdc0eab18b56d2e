/*
 * Follows one finger from landing to lift, turns it into callbacks and a press, and draws the
 * matching look. finger_ holds the finger that owns the press, -1 when there is none, and inside_
 * says whether it was last seen over the button. Both are updated before the touch callbacks run,
 * so these see the new state, and drawing reads them through is_held().
 */
#include "platform/ui/button.h"

#include <algorithm>

#include "platform/ui/theme.h"

namespace tavrin::ui {

Button::Button(std::string name, std::string text, render::Rect r)
    : Control(std::move(name), r),
      font_size(theme::FONT_SIZE),
      color(theme::RAISED),
      text_color(theme::TEXT),
      text_(std::move(text)) {
  filter = scene::TouchFilter::Stop;
}

void Button::set_disabled(bool d) {
  Control::set_disabled(d);
  if (d && finger_ >= 0) {
    // A press under way cannot complete on a disabled button.
    finger_ = -1;
    inside_ = false;
  }
}

void Button::activate() {
  if (on_pressed) on_pressed();
}

bool Button::_touch_began(const input::TouchEvent& e) {
  // One finger at a time: a second one is turned away while the first still holds the button.
  if (disabled() || finger_ >= 0) return false;
  finger_ = e.finger;
  inside_ = true;
  if (on_button_down) on_button_down();
  // on_button_down may have disabled the button, so that is asked again.
  if (press_on_down && !disabled()) activate();
  return true;
}

void Button::_touch_followed(const input::TouchEvent& e) {
  if (e.finger != finger_) return;
  if (e.kind == input::TouchEvent::Kind::Move) {
    inside_ = touch_hits(to_local(e.position));
    return;
  }
  // With press_on_down the press was already reported at landing, so the lift must not report it
  // twice.
  bool complete = touch_hits(to_local(e.position)) && !press_on_down;
  finger_ = -1;
  inside_ = false;
  if (on_button_up) on_button_up();
  // on_button_up may have disabled or hidden the button, which drops the press.
  if (complete && !disabled() && is_visible_in_tree()) activate();
}

void Button::_touch_cancelled(int finger) {
  if (finger != finger_) return;
  finger_ = -1;
  inside_ = false;
  if (on_button_up) on_button_up();
}

void Button::draw_face(render::Canvas& canvas, bool lit) {
  double o = effective_opacity() * (disabled() ? 0.45 : 1.0);
  render::Rect r{0, 0, size.x, size.y};
  if (!flat) {
    render::Color face = lit ? theme::ACCENT : is_held() ? theme::RAISED_PRESSED : color;
    canvas.fill_rounded_rect(r, std::min(theme::RADIUS, std::min(size.x, size.y) / 2),
                             theme::faded(face, o));
  } else if (is_held()) {
    canvas.fill_rounded_rect(r, theme::RADIUS, theme::faded(theme::RAISED_PRESSED, o));
  }
  render::Color ink = lit && !flat ? theme::STAGE : (flat && lit ? theme::ACCENT : text_color);
  ink = theme::faded(ink, o);
  double icon_side = 0;
  if (icon || draw_icon) {
    // Beside a caption the icon is at most 56 units; the lower bound of zero is for buttons
    // smaller than their padding.
    icon_side =
        std::min(size.y - 2 * theme::PADDING, text_.empty() ? size.x - 2 * theme::PADDING : 56.0);
    icon_side = std::max(icon_side, 0.0);
    double x = text_.empty() ? (size.x - icon_side) / 2 : theme::PADDING;
    render::Rect ir{x, (size.y - icon_side) / 2, icon_side, icon_side};
    if (icon) canvas.image(icon, ir, ink);
    if (draw_icon) draw_icon(canvas, ir, ink);
  }
  if (!text_.empty()) {
    double left = icon_side > 0 ? theme::PADDING + icon_side : 0.0;
    double cx = left + (size.x - left) / 2;
    // A caption wider than its button is drawn smaller rather than over the edges.
    double fs = font_size;
    const double room = size.x - left - theme::PADDING;
    const double wide = canvas.measure_text(text_, fs).x;
    // A caption 125 wide with room for 100 is drawn at 0.8 of its size.
    if (wide > room && room > 0) fs *= room / wide;
    canvas.text(text_, {cx, (size.y - fs) / 2}, fs, ink, render::Align::Center);
  }
}

void Button::draw(render::Canvas& canvas) {
  draw_face(canvas, false);
}

}  // namespace tavrin::ui
