#pragma once

// A list taller (or wider) than its rectangle: its children are clipped to it and move with the
// scroll offset. A finger that lands on it, or on anything in it, and drags further than
// DRAG_THRESHOLD scrolls it; the controls under that finger then let go without pressing. The
// mouse wheel over it scrolls it by WHEEL_STEP a notch, unless what it points at takes the turn.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/node_handle.h"

#include "platform/ui/control.h"

namespace tavrin::ui {

class ScrollContainer : public Control {
 public:
  static constexpr double DRAG_THRESHOLD = 16;
  static constexpr double WHEEL_STEP = 120;

  explicit ScrollContainer(std::string name = {}, render::Rect rect = {});
  std::string_view type_name() const override { return "ScrollContainer"; }

  bool scroll_vertical = true;
  bool scroll_horizontal = false;

  Vec2 scroll() const { return scroll_; }
  void set_scroll(Vec2 s);
  // The extent of the children (their rectangles' far edges).
  Vec2 content_size() const;
  Vec2 max_scroll() const;
  // Scrolls just enough for a child's rectangle to be in view.
  void ensure_visible(const Control& child);
  bool is_dragging() const { return dragging_; }
  // The offset moved (a drag, the wheel, set_scroll or ensure_visible): a list that builds only
  // the rows in view builds the new ones here.
  std::function<void()> on_scrolled;

  scene::Transform2 children_transform() const override {
    return scene::Transform2::translation({-scroll_.x, -scroll_.y});
  }
  std::optional<render::Rect> children_clip() const override {
    return render::Rect{0, 0, size.x, size.y};
  }
  void draw(render::Canvas& canvas) override;

 protected:
  void _input(const input::InputEvent& e) override;
  // Taken while the list moves; at its end the turn goes on to a list around it.
  bool _wheel(const input::WheelEvent& e) override;

 private:
  int finger_ = -1;
  bool dragging_ = false;
  // What lay under the finger when it landed: a control among them may take the drag.
  std::vector<scene::NodeHandle<scene::Node>> under_;
  Vec2 start_point_;
  Vec2 start_scroll_;
  Vec2 scroll_;
};

}  // namespace tavrin::ui
