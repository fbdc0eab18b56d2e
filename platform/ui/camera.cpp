/*
 * Maps between neck and screen coordinates and, while in the tree, registers itself as the view
 * its parent applies to its children.
 */
#include "platform/ui/camera.h"

namespace tavrin::ui {

Camera::Camera(std::string name) : Node(std::move(name)) {}

scene::Transform2 Camera::view_transform() const {
  // At zoom 2, a point 100 neck units from position lands 50 from the centre.
  Vec2 s{zoom.x != 0 ? 1.0 / zoom.x : 1.0, zoom.y != 0 ? 1.0 / zoom.y : 1.0};
  return {s, {VIEW_SIZE.x / 2 - position.x * s.x, VIEW_SIZE.y / 2 - position.y * s.y}};
}

Vec2 Camera::screen_to_neck(Vec2 screen) const {
  return view_transform().inverse(screen);
}
Vec2 Camera::neck_to_screen(Vec2 neck) const {
  return view_transform().apply(neck);
}

render::Rect Camera::visible_neck_rect() const {
  Vec2 a = screen_to_neck({0, 0});
  return {a.x, a.y, VIEW_SIZE.x * zoom.x, VIEW_SIZE.y * zoom.y};
}

void Camera::_enter_tree() {
  if (parent()) parent()->set_children_view(this);
}

void Camera::_exit_tree() {
  // Another camera that has since taken over the view is left in place.
  if (parent() && parent()->children_view() == this) parent()->set_children_view(nullptr);
}

}  // namespace tavrin::ui
