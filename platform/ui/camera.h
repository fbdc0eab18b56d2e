#pragma once

// The view of the neck. Its siblings (and everything below them, except layers of their own) are
// drawn and touched through it. zoom is neck units per screen unit on each axis, so a zoom above
// 1 shows more of the neck; position is the neck point at the centre of the view.

#include <string>

#include "platform/render/frame.h"
#include "platform/scene/node.h"

namespace tavrin::ui {

class Camera : public scene::Node {
 public:
  static constexpr Vec2 VIEW_SIZE = render::FRAME_SIZE;

  explicit Camera(std::string name = "Camera");
  std::string_view type_name() const override { return "Camera"; }

  Vec2 zoom{1.0, 1.0};
  Vec2 position{VIEW_SIZE.x / 2, VIEW_SIZE.y / 2};

  // Screen here means the coordinates of the camera's parent (the frame, for a screen).
  Vec2 screen_to_neck(Vec2 screen) const;
  Vec2 neck_to_screen(Vec2 neck) const;
  // The part of the neck in view.
  render::Rect visible_neck_rect() const;

  scene::Transform2 view_transform() const override;

 protected:
  void _enter_tree() override;
  void _exit_tree() override;
};

}  // namespace tavrin::ui
