// A still screen costs nothing: the tree asks for a frame to be drawn only when something visible
// changed, says how long it can sleep, and lets its clock catch up over a stretch it slept.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/scene/animation_player.h"
#include "platform/scene/scene_tree.h"
#include "platform/scene/timer.h"
#include "platform/scene/tween.h"

namespace tavrin::scene {
namespace {

constexpr double FRAME = 1.0 / 60.0;

class Worker : public Node {
 public:
  using Node::Node;
  bool busy = false;
  int ticks = 0, frames = 0;
  bool has_frame_work() const override { return busy; }
  void _physics_process(double) override { ++ticks; }
  void _process(double) override { ++frames; }
};

// A tree whose first frame has been drawn, as a window's loop leaves it.
struct Still {
  SceneTree tree;
  Worker* worker = tree.root()->add<Worker>("worker");
  Still() {
    tree.frame(FRAME);
    tree.take_redraw();
  }
  // Frames drawn in n frames, each taken as a window would.
  int drawn(int n) {
    int count = 0;
    for (int i = 0; i < n; ++i) {
      tree.frame(FRAME);
      count += tree.take_redraw();
    }
    return count;
  }
};

TEST(StillScreen, FramesAreDrawnOnlyWhenSomethingVisibleChanged) {
  struct Case {
    const char* what;
    std::function<void(Still&)> act;  // before 120 frames
    int drawn_min, drawn_max;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Still&) {}, 0, 0},
      {"a node hidden", [](Still& s) { s.worker->hide(); }, 1, 1},
      {"a node shown that already shows", [](Still& s) { s.worker->show(); }, 0, 0},
      {"a node added", [](Still& s) { s.tree.root()->add<Node>("new"); }, 1, 1},
      {"a node freed", [](Still& s) { s.worker->queue_free(); }, 1, 1},
      {"a node asking", [](Still& s) { s.worker->queue_redraw(); }, 1, 1},
      {"a touch",
       [](Still& s) {
         s.tree.handle_input(input::TouchEvent{input::TouchEvent::Kind::Down, 0, {10, 10}});
       },
       1, 1},
      {"a deferred call", [](Still& s) { s.tree.call_deferred(nullptr, [] {}); }, 1, 1},
      {"a one-shot call after 1 s", [](Still& s) { s.tree.after(1.0, nullptr, [] {}); }, 1, 1},
      // Its joining the tree, then its timeout.
      {"a timer of 0.5 s", [](Still& s) { s.tree.root()->add<Timer>("t", 0.5, true)->start(); }, 2,
       2},
      {"an animation of 0.5 s",
       [](Still& s) {
         auto* a = s.tree.root()->add<AnimationPlayer>("a");
         a->add_animation("fade", 0.5).track([](double) {}, {{0.0, 0.0}, {0.5, 1.0}});
         a->play("fade");
       },
       30, 32},
      {"a tween of 0.25 s",
       [](Still& s) {
         auto* t = s.tree.root()->add<Tween>("t");
         t->interpolate(std::function<void(double)>([](double) {}), 0.0, 1.0, 0.25);
         t->start();
       },
       15, 17},
      {"per-frame work that draws nothing", [](Still& s) { s.worker->busy = true; }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Still s;
    c.act(s);
    const int drawn = s.drawn(120);
    EXPECT_GE(drawn, c.drawn_min);
    EXPECT_LE(drawn, c.drawn_max);
    EXPECT_EQ(s.drawn(60), 0) << "still again afterwards";
  }
}

TEST(StillScreen, TheTreeSaysHowLongItCanSleep) {
  constexpr double NEVER = std::numeric_limits<double>::infinity();
  Still s;
  EXPECT_EQ(s.tree.idle_for(), NEVER);
  auto* timer = s.tree.root()->add<Timer>("t", 2.0, true);
  s.tree.take_redraw();
  EXPECT_EQ(s.tree.idle_for(), NEVER) << "a timer that is not running";
  timer->start();
  EXPECT_NEAR(s.tree.idle_for(), 2.0, 1e-9);
  s.tree.after(1.5, nullptr, [] {});
  EXPECT_NEAR(s.tree.idle_for(), 1.5, 1e-9);
  s.tree.frame(FRAME);
  s.tree.take_redraw();
  EXPECT_NEAR(s.tree.idle_for(), 1.5 - FRAME, 1e-9);

  s.worker->busy = true;
  EXPECT_EQ(s.tree.idle_for(), 0.0) << "per-frame work";
  s.worker->busy = false;
  s.tree.handle_input(input::KeyEvent{input::Key::Up, true, false});
  s.tree.frame(FRAME);
  s.tree.take_redraw();
  EXPECT_EQ(s.tree.idle_for(), 0.0) << "a tilt key held";
  s.tree.handle_input(input::KeyEvent{input::Key::Up, false, false});
  s.tree.frame(FRAME);
  s.tree.take_redraw();
  EXPECT_GT(s.tree.idle_for(), 0.0);
  s.worker->queue_redraw();
  EXPECT_EQ(s.tree.idle_for(), 0.0) << "a frame to draw";
}

TEST(StillScreen, AStretchSleptFiresTimersAndRunsNoFrameWork) {
  Still s;
  auto* timer = s.tree.root()->add<Timer>("t", 1.0, true);
  int fired = 0;
  timer->on_timeout = [&] { ++fired; };
  timer->start();
  auto* anim = s.tree.root()->add<AnimationPlayer>("a");
  double value = -1;
  anim->add_animation("slide", 1.0).track([&](double v) { value = v; }, {{0.0, 0.0}, {1.0, 1.0}});
  s.tree.frame(FRAME);
  s.tree.take_redraw();
  const int ticks = s.worker->ticks, frames = s.worker->frames;
  const double start = s.tree.time();

  s.tree.pass_idle(1.2);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(s.tree.take_redraw()) << "the timer's handler may have changed what shows";
  EXPECT_NEAR(s.tree.time(), start + 1.2, 1e-9);
  EXPECT_EQ(s.worker->ticks, ticks);
  EXPECT_EQ(s.worker->frames, frames);

  // What starts after the stretch starts from its beginning: the stretch was not a frame.
  anim->play("slide");
  s.tree.frame(FRAME);
  EXPECT_NEAR(value, FRAME, 1e-9);
}

// A slow indicator (a beat that loops once a second, drawn 15 times a second) asks for its own
// part of the frame at each step and for nothing between: the tree sleeps between steps, and a
// frame where anything else asked for the whole frame draws it whole.
TEST(StillScreen, ASteppedIndicatorAsksForItsPartAtEachStepOnly) {
  Still s;
  const render::Rect badge{100, 1100, 160, 72};
  auto* anim = s.tree.root()->add<AnimationPlayer>("beat");
  std::vector<double> shown;
  anim->add_animation("beat", 1.0, true)
      .track([&](double v) { shown.push_back(v); }, {{0.0, 0.0}, {1.0, 1.0}})
      .steps(15)
      .redraws([badge] { return badge; });
  anim->play("beat");
  s.tree.take_redraw();
  int drawn = 0;
  double slept = 0;
  // Two seconds as a window runs them: sleep while the tree may, else a frame.
  for (double t = 0; t < 2.0 - 1e-9;) {
    const double idle = s.tree.idle_for();
    if (idle > 1e-9) {
      const double stretch = std::min(idle, 2.0 - t);
      s.tree.pass_idle(stretch);
      slept += stretch;
      t += stretch;
    } else {
      s.tree.frame(FRAME);
      t += FRAME;
    }
    if (const auto area = s.tree.redraw_area()) {
      EXPECT_DOUBLE_EQ(area->x, badge.x);
      EXPECT_DOUBLE_EQ(area->w, badge.w);
    } else {
      EXPECT_FALSE(s.tree.redraw_requested()) << "the whole frame asked for at " << t;
    }
    drawn += s.tree.take_redraw();
  }
  EXPECT_NEAR(drawn, 30, 2);
  EXPECT_GT(slept, 1.0) << "between steps the tree sleeps";
  for (double v : shown) EXPECT_NEAR(v * 15, std::round(v * 15), 1e-6) << v;

  // Another node asking in the same frame: the whole frame.
  s.worker->queue_redraw();
  s.tree.frame(FRAME);
  EXPECT_TRUE(s.tree.redraw_requested());
  EXPECT_FALSE(s.tree.redraw_area().has_value());
  s.tree.take_redraw();
  // Two parts asked for: their union.
  s.tree.request_redraw(render::Rect{0, 0, 10, 10});
  s.tree.request_redraw(render::Rect{100, 50, 20, 30});
  ASSERT_TRUE(s.tree.redraw_area().has_value());
  EXPECT_DOUBLE_EQ(s.tree.redraw_area()->w, 120);
  EXPECT_DOUBLE_EQ(s.tree.redraw_area()->h, 80);
}

// Stepping changes what shows, never when call-backs fire or where the animation ends.
TEST(StillScreen, ASteppedAnimationFiresItsCallsOnTimeAndEndsOnItsLastValue) {
  Still s;
  auto* anim = s.tree.root()->add<AnimationPlayer>("fade");
  double value = -1, called_at = -1;
  anim->add_animation("fade", 0.5)
      .track([&](double v) { value = v; }, {{0.0, 0.0}, {0.5, 1.0}})
      .call(0.31, [&] { called_at = s.tree.time(); })
      .steps(4);
  anim->play("fade");
  const double start = s.tree.time();
  for (int i = 0; i < 60 && anim->is_playing();) {
    const double idle = s.tree.idle_for();
    if (idle > 1e-9) {
      s.tree.pass_idle(idle);
    } else {
      s.tree.frame(FRAME);
      ++i;
    }
    if (anim->is_playing()) {
      EXPECT_NEAR(value * 8, std::round(value * 8), 1e-6);
    }
  }
  EXPECT_FALSE(anim->is_playing());
  EXPECT_DOUBLE_EQ(value, 1.0);
  EXPECT_NEAR(called_at - start, 0.31, FRAME + 1e-9);
}

}  // namespace
}  // namespace tavrin::scene
