/*
 * Keeps a scroll offset within the children's extent and moves it by finger, wheel or call. All of
 * these end in set_scroll(), which clamps the offset and reports a real change. A touch passes
 * through _input() in stages: landing records the finger, the controls under it and the starting
 * offset; moving past the threshold starts the drag; lifting resets the state. finger_ is -1 while
 * no finger is followed.
 */
#include "platform/ui/scroll_container.h"

#include <algorithm>

#include "platform/scene/scene_tree.h"
#include "platform/ui/theme.h"

namespace tavrin::ui {

ScrollContainer::ScrollContainer(std::string name, render::Rect r) : Control(std::move(name), r) {
  filter = scene::TouchFilter::Pass;
}

Vec2 ScrollContainer::content_size() const {
  Vec2 extent;
  for (const auto& c : children()) {
    auto* control = dynamic_cast<const Control*>(c.get());
    // Hidden children add nothing to the extent, so hiding the last rows shortens the scroll
    // range.
    if (!control || !control->visible()) continue;
    extent.x = std::max(extent.x, control->position.x + control->size.x * control->scale.x);
    extent.y = std::max(extent.y, control->position.y + control->size.y * control->scale.y);
  }
  return extent;
}

Vec2 ScrollContainer::max_scroll() const {
  Vec2 c = content_size();
  // Content 1000 tall in a view of 600 can scroll by 400; content that fits gives 0, not a
  // negative range.
  return {std::max(0.0, c.x - size.x), std::max(0.0, c.y - size.y)};
}

void ScrollContainer::set_scroll(Vec2 s) {
  Vec2 m = max_scroll();
  const Vec2 before = scroll_;
  scroll_ = {scroll_horizontal ? std::clamp(s.x, 0.0, m.x) : 0.0,
             scroll_vertical ? std::clamp(s.y, 0.0, m.y) : 0.0};
  // The comparison uses the clamped offset, so pushing against an end reports nothing.
  if (scroll_ != before && on_scrolled) on_scrolled();
}

void ScrollContainer::ensure_visible(const Control& child) {
  Vec2 s = scroll_;
  double top = child.position.y, bottom = child.position.y + child.size.y * child.scale.y;
  if (top < s.y) s.y = top;
  // For a view 600 tall at offset 0, a child from 700 to 796 moves the offset to 196. This test
  // follows the one for the top, so a child taller than the view ends with its bottom edge in
  // view.
  if (bottom > s.y + size.y) s.y = bottom - size.y;
  double left = child.position.x, right = child.position.x + child.size.x * child.scale.x;
  if (left < s.x) s.x = left;
  if (right > s.x + size.x) s.x = right - size.x;
  set_scroll(s);
}

void ScrollContainer::_input(const input::InputEvent& e) {
  auto* t = std::get_if<input::TouchEvent>(&e);
  if (!t || !tree()) return;
  using Kind = input::TouchEvent::Kind;
  if (t->kind == Kind::Down) {
    // One finger at a time: a second one landing is ignored while the first is followed.
    if (finger_ >= 0 || !is_visible_in_tree()) return;
    // Only a finger that lands on this list, not on something drawn over it.
    bool ours = false;
    under_ = tree()->touch_receivers_at(t->position);
    for (auto& h : under_) {
      scene::Node* n = h.get();
      if (!n || (n != this && !is_ancestor_of(n))) continue;
      // A child that keeps its drags, such as one that is itself dragged, rules out scrolling for
      // this touch: finger_ stays -1 and the later moves are ignored.
      if (auto* c = dynamic_cast<const Control*>(n); c && c != this && c->keeps_drag) return;
      ours = true;
    }
    if (!ours) return;
    finger_ = t->finger;
    dragging_ = false;
    start_point_ = t->position;
    start_scroll_ = scroll_;
    return;
  }
  if (t->finger != finger_) return;
  if (t->kind == Kind::Up) {
    finger_ = -1;
    dragging_ = false;
    under_.clear();
    return;
  }
  if (!dragging_) {
    // Until the drag starts, a control under the finger may claim it; the list then gives up this
    // touch for good.
    for (auto& h : under_)
      if (auto* c = dynamic_cast<const Control*>(h.get()); c && c->holds_drag(finger_)) {
        finger_ = -1;
        under_.clear();
        return;
      }
  }
  scene::Transform2 g = global_transform();
  Vec2 moved = t->position - start_point_;
  // Movement is divided by the global scale to get the list's own units: at scale 2, a move of 40
  // scrolls by 20. A zero scale gives no movement instead of a division by zero.
  Vec2 local{g.scale.x != 0 ? moved.x / g.scale.x : 0.0,
             g.scale.y != 0 ? moved.y / g.scale.y : 0.0};
  if (!dragging_) {
    double along =
        (scroll_vertical ? std::abs(local.y) : 0.0) + (scroll_horizontal ? std::abs(local.x) : 0.0);
    if (along < DRAG_THRESHOLD) return;
    dragging_ = true;
    tree()->cancel_touch(finger_);
  }
  // Counted from the starting offset, not added move by move, so a finger that overshoots an end
  // and comes back finds the content where it was.
  set_scroll(start_scroll_ - local);
}

bool ScrollContainer::_wheel(const input::WheelEvent& e) {
  if (!is_visible_in_tree() || dragging_) return false;
  const Vec2 before = scroll_;
  const double by = e.steps * WHEEL_STEP;
  // Away from the user brings the start into view; a list that scrolls only sideways takes the
  // wheel sideways.
  if (scroll_vertical)
    set_scroll({scroll_.x, scroll_.y - by});
  else if (scroll_horizontal)
    set_scroll({scroll_.x - by, scroll_.y});
  // With the offset at 50, a step of 1 asks for -70 and lands on 0, which counts as taken; the
  // next such step changes nothing and is passed on.
  if (scroll_ == before) return false;
  queue_redraw();
  return true;
}

void ScrollContainer::draw(render::Canvas& canvas) {
  // A thin bar shows where the view is in a list longer than it.
  Vec2 m = max_scroll();
  if (m.y <= 0) return;
  // The share of the content in view: 600 of 1000 gives 0.6 and a bar 360 tall, which travels the
  // other 240 as the offset goes from 0 to 400. The return above also keeps m.y from being a zero
  // divisor.
  double ratio = size.y / (size.y + m.y);
  double bar_h = std::max(40.0, size.y * ratio);
  double y = (size.y - bar_h) * (scroll_.y / m.y);
  canvas.fill_rounded_rect({size.x - 8, y, 5, bar_h}, 2.5,
                           theme::faded(theme::MUTED.with_alpha(140), effective_opacity()));
}

}  // namespace tavrin::ui
