/*
 * Binds the button to the finger that pressed it; finger_ is the whole state, -1 when free. Lift
 * and cancel both end in release().
 */
#include "platform/ui/touch_button.h"

#include "platform/ui/theme.h"

namespace tavrin::ui {

TouchButton::TouchButton(std::string name, render::Rect r) : Control(std::move(name), r) {
  filter = scene::TouchFilter::Pass;
}

bool TouchButton::_touch_began(const input::TouchEvent& e) {
  if (disabled() || finger_ >= 0) return false;
  finger_ = e.finger;
  if (on_pressed) on_pressed(e);
  return true;
}

void TouchButton::_touch_followed(const input::TouchEvent& e) {
  if (e.finger == finger_ && e.kind == input::TouchEvent::Kind::Up) release();
}

void TouchButton::_touch_cancelled(int finger) {
  if (finger == finger_) release();
}

void TouchButton::release() {
  // Cleared before the callback, so on_released already sees the button as free.
  finger_ = -1;
  if (on_released) on_released();
}

void TouchButton::draw(render::Canvas& canvas) {
  // Without a pressed picture the normal one stays up.
  const render::ImagePtr& img = is_pressed() && pressed ? pressed : normal;
  if (img)
    canvas.image(img, {0, 0, size.x, size.y},
                 theme::faded(render::Color{255, 255, 255, 255}, effective_opacity()));
}

}  // namespace tavrin::ui
