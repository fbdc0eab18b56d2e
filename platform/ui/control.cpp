/*
 * Gives screen elements their geometry, inherited opacity and basic touch handling, and draws two
 * plain backgrounds. Touch positions are converted to the control's own coordinates before
 * on_gui_input gets them, and drawing likewise starts at the control's own origin.
 */
#include "platform/ui/control.h"

#include "platform/ui/theme.h"

namespace tavrin::ui {

Control::Control(std::string name, render::Rect r) : Node(std::move(name)) {
  set_rect(r);
}

render::Rect Control::frame_rect() const {
  return global_transform().apply(render::Rect{0, 0, size.x, size.y});
}

double Control::effective_opacity() const {
  double o = 1.0;
  // Parents that are not Controls are passed over: a control at 0.5 in a panel at 0.5, itself
  // under a plain node, gives 0.25.
  for (const Node* n = this; n; n = n->parent())
    if (auto* c = dynamic_cast<const Control*>(n)) o *= c->opacity;
  return o;
}

bool Control::touch_hits(Vec2 p) const {
  // The right and bottom edges are outside, so two controls side by side never both take a point
  // on their shared edge.
  return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y;
}

input::TouchEvent Control::local_event(const input::TouchEvent& e) const {
  input::TouchEvent local = e;
  local.position = to_local(e.position);
  return local;
}

bool Control::_touch_began(const input::TouchEvent& e) {
  if (!on_gui_input || disabled_) return false;
  on_gui_input(local_event(e));
  return true;
}

void Control::_touch_followed(const input::TouchEvent& e) {
  if (on_gui_input) on_gui_input(local_event(e));
}

ColorRect::ColorRect(std::string name, render::Rect r, render::Color c)
    : Control(std::move(name), r), color(c) {
  filter = scene::TouchFilter::Stop;
}

void ColorRect::draw(render::Canvas& canvas) {
  canvas.fill_rect({0, 0, size.x, size.y}, theme::faded(color, effective_opacity()));
}

Panel::Panel(std::string name, render::Rect r)
    : Control(std::move(name), r), color(theme::PANEL), radius(theme::RADIUS) {
  filter = scene::TouchFilter::Stop;
}

void Panel::draw(render::Canvas& canvas) {
  double o = effective_opacity();
  render::Rect r{0, 0, size.x, size.y};
  // Drawn before the face, which then covers its middle.
  if (shadow) canvas.shadow({r.x, r.y + 6, r.w, r.h}, radius, 18, theme::faded(theme::SHADOW, o));
  canvas.fill_rounded_rect(r, radius, theme::faded(color, o));
}

}  // namespace tavrin::ui
