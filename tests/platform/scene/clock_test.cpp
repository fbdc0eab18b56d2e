// The fixed tick, timers, animations and tweens, all on the tree's simulated clock.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/animation_player.h"
#include "platform/scene/scene_tree.h"
#include "platform/scene/timer.h"
#include "platform/scene/tween.h"

namespace tavrin::scene {
namespace {

// Sixty of these make a second, so the expected frame numbers below are times multiplied by 60:
// 0.25 s is frame 15.
constexpr double FRAME = 1.0 / 60.0;

class TickCounter : public Node {
 public:
  int ticks = 0, frames = 0;
  void _physics_process(double) override { ++ticks; }
  void _process(double) override { ++frames; }
};

TEST(Clock, FixedTickIsCaughtUpInWholeTicks) {
  struct Case {
    double frame;
    int frames;
    int ticks;
  };
  // The cases each simulate one second at a different frame rate, and the ticks should stay near
  // 60: at 30 frames a second a frame carries two, at 120 about every other frame carries one.
  for (Case c : {Case{1.0 / 60, 60, 60}, Case{1.0 / 30, 30, 60}, Case{1.0 / 120, 120, 60},
                 Case{1.0 / 144, 144, 60}}) {
    SceneTree tree;
    auto* counter = tree.root()->add<TickCounter>();
    for (int i = 0; i < c.frames; ++i) tree.frame(c.frame);
    EXPECT_EQ(counter->frames, c.frames);
    // Rounding in the summed frame times can leave the last tick just short of due, hence the
    // tolerance of one.
    EXPECT_NEAR(counter->ticks, c.ticks, 1) << "frames of " << c.frame << " s";
    EXPECT_NEAR(tree.time(), 1.0, 1e-9);
  }
  // A long stall does not replay seconds of ticks at once.
  SceneTree tree;
  auto* counter = tree.root()->add<TickCounter>();
  tree.frame(5.0);
  EXPECT_EQ(counter->ticks, SceneTree::MAX_TICKS_PER_FRAME);
}

// The frame (1-based) in which something happened, on 1/60 s frames.
int frames_until(SceneTree& tree, const bool& flag, int limit = 600) {
  for (int i = 1; i <= limit; ++i) {
    tree.frame(FRAME);
    if (flag) return i;
  }
  // The flag stayed false for the whole limit, by default ten simulated seconds.
  return -1;
}

TEST(Clock, TimersFireOnTheSimulatedClock) {
  SceneTree tree;
  auto* once = tree.root()->add<Timer>("once", 1.0, true);
  auto* repeat = tree.root()->add<Timer>("repeat", 0.5, false);
  std::vector<uint64_t> once_frames, repeat_frames;
  // The handler runs inside frame(), before that frame is added to frame_count(), so + 1 gives the
  // 1-based number of the running frame.
  once->on_timeout = [&] { once_frames.push_back(tree.frame_count() + 1); };
  repeat->on_timeout = [&] { repeat_frames.push_back(tree.frame_count() + 1); };
  once->start();
  repeat->start();
  for (int i = 0; i < 120; ++i) tree.frame(FRAME);
  // Sixty sums of 1/60 need not come to exactly 1.0, yet the timeout has to land on frame 60 and
  // not 61.
  EXPECT_EQ(once_frames, (std::vector<uint64_t>{60}));
  EXPECT_EQ(repeat_frames, (std::vector<uint64_t>{30, 60, 90, 120}));
  EXPECT_TRUE(once->is_stopped());

  // Stopped, and freed: nothing more fires.
  repeat->stop();
  // Left running, the timer would fire twice more here, in frames 150 and 180.
  for (int i = 0; i < 60; ++i) tree.frame(FRAME);
  EXPECT_EQ(repeat_frames.size(), 4u);
}

TEST(Clock, OneShotCallIsDroppedWhenItsOwnerIsFreed) {
  SceneTree tree;
  Node* owner = tree.root()->add<Node>("owner");
  Node* other = tree.root()->add<Node>("other");
  bool owner_called = false, other_called = false;
  tree.after(0.25, owner, [&] { owner_called = true; });
  // This twin with a living owner is the control: it proves that 0.25 s was reached, so the first
  // call's silence comes from its freed owner.
  tree.after(0.25, other, [&] { other_called = true; });
  owner->queue_free();
  EXPECT_EQ(frames_until(tree, other_called), 15);
  EXPECT_FALSE(owner_called);
}

TEST(Clock, AnimationSetsValuesCallsBackAndPlaysTheQueue) {
  SceneTree tree;
  auto* anim = tree.root()->add<AnimationPlayer>("anim");
  // Starts outside the track's range of 0 to 1, so the check right after play() shows that a value
  // was written.
  double alpha = -1;
  std::vector<std::string> events;
  anim->add_animation("show", 0.5)
      .track([&](double v) { alpha = v; }, {{0.0, 0.0}, {0.5, 1.0}})
      .call(0.25, [&] { events.push_back("half " + std::to_string(tree.frame_count() + 1)); });
  anim->add_animation("hide", 1.0).track([&](double v) { alpha = v; }, {{0.0, 1.0}, {1.0, 0.0}});
  anim->on_animation_finished = [&](const std::string& name) {
    events.push_back("finished " + name + " " + std::to_string(tree.frame_count() + 1));
  };

  anim->play("show");
  anim->queue("hide");
  EXPECT_EQ(alpha, 0.0) << "the first values apply at once";
  for (int i = 0; i < 15; ++i) tree.frame(FRAME);
  EXPECT_NEAR(alpha, 0.5, 1e-9);
  anim->play("show");  // already playing: changes nothing
  for (int i = 0; i < 15; ++i) tree.frame(FRAME);
  EXPECT_EQ(alpha, 1.0);
  EXPECT_EQ(anim->current_animation(), "hide");
  EXPECT_TRUE(anim->is_playing());
  for (int i = 0; i < 30; ++i) tree.frame(FRAME);
  EXPECT_NEAR(alpha, 0.5, 1e-9);
  for (int i = 0; i < 30; ++i) tree.frame(FRAME);
  EXPECT_EQ(alpha, 0.0);
  EXPECT_FALSE(anim->is_playing());
  // show takes 30 frames, with its call at 0.25 s in frame 15, and hide the 60 after that. Had the
  // second play() restarted show, it would have finished in frame 45.
  EXPECT_EQ(events, (std::vector<std::string>{"half 15", "finished show 30", "finished hide 90"}));

  // Stop holds the values where they are and forgets the queue.
  events.clear();
  anim->play("show");
  anim->queue("hide");
  for (int i = 0; i < 6; ++i) tree.frame(FRAME);
  anim->stop();
  double held = alpha;
  // The stop came at 0.1 s, before the call at 0.25 s. These 90 frames outlast the 84 that the
  // rest of show and the queued hide would need, so the empty log covers both.
  for (int i = 0; i < 90; ++i) tree.frame(FRAME);
  EXPECT_EQ(alpha, held);
  EXPECT_TRUE(events.empty());
}

TEST(Clock, LoopingAnimationCallsBackEveryPass) {
  SceneTree tree;
  auto* anim = tree.root()->add<AnimationPlayer>();
  int beats = 0;
  anim->add_animation("pulse", 0.5, true).call(0.0, [&] { ++beats; });
  anim->play("pulse");
  for (int i = 0; i < 60; ++i) tree.frame(FRAME);
  EXPECT_EQ(beats, 2);  // at 0 and at 0.5 s; the third pass starts at 1.0 s
  // Frame 60 ends where the third pass begins; the key at 0 of that pass fires once time moves on.
  tree.frame(FRAME);
  EXPECT_EQ(beats, 3);
  EXPECT_TRUE(anim->is_playing());
}

TEST(Clock, TweenMovesLinearlyAndReportsCompletionOnce) {
  SceneTree tree;
  auto* tween = tree.root()->add<Tween>("tween_fretpos");
  double y = 0;
  Vec2 p;
  int completed = 0, all = 0;
  tween->interpolate([&](double v) { y = v; }, 100.0, 400.0, 1.0);
  // The last argument is a delay: this value waits 0.5 s, then moves for 0.5 s, and so ends
  // together with the first one.
  tween->interpolate([&](Vec2 v) { p = v; }, Vec2{0, 0}, Vec2{60, -60}, 0.5, Ease::Linear, 0.5);
  tween->on_tween_completed = [&](int) { ++completed; };
  tween->on_tween_all_completed = [&] { ++all; };
  tween->start();
  EXPECT_EQ(y, 100.0);
  for (int i = 0; i < 30; ++i) tree.frame(FRAME);
  EXPECT_NEAR(y, 250.0, 1e-9);
  EXPECT_EQ(p, (Vec2{0, 0})) << "a delayed value waits";
  for (int i = 0; i < 15; ++i) tree.frame(FRAME);
  // At 0.75 s the delayed move is 0.25 s into its 0.5 s, so x is half of 60.
  EXPECT_NEAR(p.x, 30.0, 1e-9);
  for (int i = 0; i < 15; ++i) tree.frame(FRAME);
  EXPECT_EQ(y, 400.0);
  EXPECT_EQ(p, (Vec2{60, -60}));
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(all, 1);
  EXPECT_FALSE(tween->is_active());
  for (int i = 0; i < 30; ++i) tree.frame(FRAME);
  EXPECT_EQ(all, 1);
}

}  // namespace
}  // namespace tavrin::scene

namespace tavrin::scene {
namespace {

TEST(Clock, BackwardsPlayRunsFromTheEndToTheStart) {
  SceneTree tree;
  auto* anim = tree.root()->add<AnimationPlayer>();
  double x = -1;
  std::vector<std::string> seen;
  anim->add_animation("slide", 0.25)
      .track([&](double v) { x = v; }, {{0.0, 0.0}, {0.25, 100.0}})
      .call(0.25, [&] { seen.push_back("end key"); })
      .call(0.0, [&] { seen.push_back("start key"); });
  anim->on_animation_finished = [&](const std::string& n) { seen.push_back("finished " + n); };
  anim->play_backwards("slide");
  EXPECT_EQ(x, 100.0);
  for (int i = 0; i < 15; ++i) tree.frame(FRAME);
  EXPECT_EQ(x, 0.0);
  // The call keys run in descending time, including the one at the very point where play starts,
  // and the finish is reported after the key at 0.
  EXPECT_EQ(seen, (std::vector<std::string>{"end key", "start key", "finished slide"}));
}

TEST(Clock, HeldTiltKeysMoveTheAccelerometerFrameByFrame) {
  SceneTree tree;
  tree.handle_input(input::KeyEvent{input::Key::Up, true, false});
  for (int i = 0; i < 30; ++i) tree.frame(FRAME);
  tree.handle_input(input::KeyEvent{input::Key::Up, false, false});
  tree.frame(FRAME);
  // 1.5 over 30 held frames averages 0.05 a frame; the release comes before the 31st frame, which
  // must add nothing more.
  EXPECT_NEAR(tree.accelerometer().y(), 1.5, 1e-9);
  tree.handle_input(input::KeyEvent{input::Key::Home, true, false});
  tree.frame(FRAME);
  EXPECT_EQ(tree.accelerometer().y(), 0.0);
  // Where a real sensor sets the accelerometer, the keys leave it alone.
  tree.set_tilt_keys_enabled(false);
  // Home has had no release event and Down is pressed next, so an unchanged 4.0 shows that both
  // held keys are ignored.
  tree.accelerometer().set_y(4.0);
  tree.handle_input(input::KeyEvent{input::Key::Down, true, false});
  for (int i = 0; i < 30; ++i) tree.frame(FRAME);
  EXPECT_EQ(tree.accelerometer().y(), 4.0);
}

}  // namespace
}  // namespace tavrin::scene
