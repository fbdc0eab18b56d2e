#pragma once

// A countdown on the tree's clock: one-shot or repeating, with a timeout event.

#include <functional>
#include <string>

#include "platform/scene/node.h"
#include "platform/scene/scene_tree.h"

namespace tavrin::scene {

class Timer : public Node, private Clocked {
 public:
  explicit Timer(std::string name = {}, double wait_time = 1.0, bool one_shot = false);
  ~Timer() override;
  std::string_view type_name() const override { return "Timer"; }

  double wait_time = 1.0;
  bool one_shot = false;
  bool autostart = false;  // starts when the timer joins the tree

  // Starts (or restarts) counting wait_time (or `seconds` when given, which becomes wait_time).
  void start(double seconds = -1.0);
  void stop();
  bool is_stopped() const { return !running_; }
  double time_left() const { return running_ ? left_ : 0.0; }
  // While on_timeout runs: how long ago the timeout came due on the tree's clock (a frame that
  // comes late fires it late); 0 otherwise.
  double overdue() const { return overdue_; }

  std::function<void()> on_timeout;

 protected:
  void _enter_tree() final;
  void _exit_tree() final;

 private:
  void advance(double delta) override;
  double next_due() const override;

  double left_ = 0.0;
  double overdue_ = 0.0;
  bool running_ = false;
};

}  // namespace tavrin::scene
