/*
 * Drives the tree from a shell's clock, with last_ marking how far the tree has got. Running
 * frames advance it through frame, slept time through wake, and both move last_ so that no stretch
 * is counted twice. Moves wait in the coalescer until a frame or another event flushes them.
 */
#include "platform/shell/frame_step.h"

#include "platform/shell/desktop_window.h"

namespace tavrin::shell {

FrameStep::FrameStep(scene::SceneTree& tree, const WindowOptions& options, Shell& shell)
    : tree_(tree), options_(options), shell_(shell) {}

void FrameStep::start(double now) {
  last_ = now;
}

void FrameStep::deliver_touches() {
  for (const auto& t : coalescer_.take()) tree_.handle_input(t);
}

void FrameStep::deliver(const input::InputEvent& ev) {
  if (auto* t = std::get_if<input::TouchEvent>(&ev)) {
    coalescer_.push(*t);
    // Drags wait for the frame; a finger landing or lifting is heard at once.
    if (t->kind != input::TouchEvent::Kind::Move) deliver_touches();
    return;
  }
  deliver_touches();  // keep the order of what the user did
  tree_.handle_input(ev);
}

bool FrameStep::busy() const {
  return shell_.busy() || !coalescer_.empty() ||
         (options_.awaits_reports && options_.awaits_reports());
}

std::optional<double> FrameStep::still_until() {
  if (busy()) return std::nullopt;
  const double idle_for = tree_.idle_for();
  if (idle_for <= 0) return std::nullopt;
  // With last_ at 10 and 2.5 s idle, the next frame is needed at 12.5.
  return last_ + idle_for;
}

void FrameStep::wake(double now) {
  tree_.pass_idle(now - last_);
  last_ = now;
}

bool FrameStep::frame(double now) {
  deliver_touches();
  const double delta = now - last_;
  last_ = now;
  if (!shell_.before_frame(now)) return false;
  tree_.frame(delta);
  if (options_.after_frame) options_.after_frame();
  ++result_.frames;

  const std::optional<render::Rect> area = tree_.redraw_area();
  // Taken before drawing, so a redraw requested by input handled during the draw is left for the
  // next frame.
  const bool asked = tree_.take_redraw();
  const bool drawing = asked || shell_.wants_picture();
  // When only the shell wants a picture there is no changed area to go by, so the whole frame is
  // drawn.
  if (drawing) shell_.draw(tree_, asked ? area : std::nullopt);
  if (!shell_.after_draw()) return false;
  if (drawing) {
    shell_.present();
    ++result_.frames_drawn;
  }
  return !tree_.quit_requested() && !shell_.finished();
}

}  // namespace tavrin::shell
