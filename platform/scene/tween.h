#pragma once

// Moves values from a start to an end over a duration on the tree's clock (linear unless told
// otherwise) and reports when each one, and then all, have arrived.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/vec2.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_tree.h"

namespace tavrin::scene {

enum class Ease { Linear, In, Out, InOut };
double ease(Ease e, double t);  // t in 0..1

class Tween : public Node, private Clocked {
 public:
  explicit Tween(std::string name = {});
  ~Tween() override;
  std::string_view type_name() const override { return "Tween"; }

  // Adds a value animation; it runs once the tween is started. The setter gets `from` at the
  // start (after `delay`) and exactly `to` at the end.
  void interpolate(std::function<void(double)> set, double from, double to, double duration,
                   Ease e = Ease::Linear, double delay = 0.0);
  void interpolate(std::function<void(Vec2)> set, Vec2 from, Vec2 to, double duration,
                   Ease e = Ease::Linear, double delay = 0.0);
  void start();
  // Drops every value animation; none reports completion.
  void stop_all();
  bool is_active() const { return active_ && !tracks_.empty(); }

  std::function<void(int index)> on_tween_completed;  // index in order of interpolate
  std::function<void()> on_tween_all_completed;

 protected:
  void _enter_tree() final;
  void _exit_tree() final;

 private:
  struct Track {
    std::function<void(double)> at;  // applies the value at a progress of 0..1
    double duration, delay;
    Ease ease;
    int index;
    double elapsed = 0.0;
  };
  void advance(double delta) override;
  double next_due() const override;

  std::vector<Track> tracks_;
  int next_index_ = 0;
  bool active_ = false;
};

}  // namespace tavrin::scene
