#include "platform/shell/frame_step.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/frame.h"
#include "platform/shell/desktop_window.h"
#include "platform/ui/control.h"

namespace tavrin::shell {
namespace {

// What reached the screen, in order: "down 0 100", "move 0 140", "up 0", "key".
struct Seen {
  std::vector<std::string> events;
};

class Target : public ui::Control {
 public:
  explicit Target(Seen& seen) : Control("target", render::FRAME), seen_(seen) {
    filter = scene::TouchFilter::Stop;
  }
  bool _touch_began(const input::TouchEvent& e) override {
    seen_.events.push_back("down " + std::to_string(e.finger) + " " + x(e));
    return true;
  }
  void _touch_followed(const input::TouchEvent& e) override {
    if (e.kind == input::TouchEvent::Kind::Move)
      seen_.events.push_back("move " + std::to_string(e.finger) + " " + x(e));
    else
      seen_.events.push_back("up " + std::to_string(e.finger));
  }
  void _input(const input::InputEvent& e) override {
    if (std::holds_alternative<input::KeyEvent>(e)) seen_.events.push_back("key");
  }

 private:
  static std::string x(const input::TouchEvent& e) { return std::to_string(int(e.position.x)); }
  Seen& seen_;
};

// A shell that notes what the step asked of it.
struct FakeShell final : FrameStep::Shell {
  bool before_frame(double now) override {
    before.push_back(now);
    return true;
  }
  bool busy() const override { return shell_busy; }
  bool wants_picture() const override { return picture; }
  void draw(scene::SceneTree&, std::optional<render::Rect> area) override { draws.push_back(area); }
  bool after_draw() override { return go_on; }
  void present() override { ++presents; }

  std::vector<double> before;
  std::vector<std::optional<render::Rect>> draws;
  int presents = 0;
  bool shell_busy = false;
  bool picture = false;
  bool go_on = true;
};

struct Rig {
  Rig() {
    tree.register_screen("scenes/target", [this] {
      auto screen = std::make_unique<Target>(seen);
      target = screen.get();
      return screen;
    });
    tree.change_scene("scenes/target");
    tree.flush();
    step.start(10.0);
  }
  input::TouchEvent touch(input::TouchEvent::Kind kind, int finger, double x) {
    return {kind, finger, {x, 300}};
  }

  Seen seen;
  Target* target = nullptr;
  scene::SceneTree tree;
  WindowOptions options;
  FakeShell shell;
  FrameStep step{tree, options, shell};
};

TEST(FrameStep, DragsWaitForTheFrameWhileLandingsLiftingsAndKeysArriveAtOnce) {
  using Kind = input::TouchEvent::Kind;
  Rig r;
  struct Case {
    std::optional<input::InputEvent> delivered;  // none: a frame
    std::vector<std::string> seen_after;
  };
  const std::vector<Case> cases = {
      {r.touch(Kind::Down, 0, 100), {"down 0 100"}},
      {r.touch(Kind::Move, 0, 120), {"down 0 100"}},
      {r.touch(Kind::Move, 0, 140), {"down 0 100"}},
      {std::nullopt, {"down 0 100", "move 0 140"}},  // one finger's drags, coalesced
      {r.touch(Kind::Move, 0, 160), {"down 0 100", "move 0 140"}},
      {input::KeyEvent{}, {"down 0 100", "move 0 140", "move 0 160", "key"}},  // in order
      {r.touch(Kind::Move, 0, 180), {"down 0 100", "move 0 140", "move 0 160", "key"}},
      {r.touch(Kind::Up, 0, 180),
       {"down 0 100", "move 0 140", "move 0 160", "key", "move 0 180", "up 0"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    if (cases[i].delivered)
      r.step.deliver(*cases[i].delivered);
    else
      ASSERT_TRUE(r.step.frame(10.0 + 0.016 * double(i)));
    EXPECT_EQ(r.seen.events, cases[i].seen_after) << "after step " << i;
  }
  // A drag waiting for the frame keeps frames running.
  r.step.deliver(r.touch(Kind::Down, 1, 200));
  r.step.deliver(r.touch(Kind::Move, 1, 220));
  EXPECT_TRUE(r.step.busy());
  EXPECT_FALSE(r.step.still_until());
}

TEST(FrameStep, AStillAppSleepsToItsTimerAndIsDrawnOnlyWhenAsked) {
  Rig r;
  ASSERT_TRUE(r.step.frame(10.0));  // the first screen, drawn whole
  ASSERT_EQ(r.shell.draws.size(), 1u);
  EXPECT_FALSE(r.shell.draws[0]);
  EXPECT_EQ(r.shell.presents, 1);
  ASSERT_TRUE(r.step.frame(10.016));  // nothing changed: no draw
  EXPECT_EQ(r.shell.draws.size(), 1u);
  EXPECT_EQ(r.step.result().frames, 2u);
  EXPECT_EQ(r.step.result().frames_drawn, 1u);

  // Still: only input wakes it, until a timer waits.
  ASSERT_TRUE(r.step.still_until());
  EXPECT_EQ(*r.step.still_until(), std::numeric_limits<double>::infinity());
  bool fired = false;
  ASSERT_NE(r.target, nullptr);
  r.tree.after(2.0, r.target, [&] { fired = true; });
  ASSERT_TRUE(r.step.still_until());
  EXPECT_NEAR(*r.step.still_until(), 12.016, 1e-9);
  // Woken early (input came): the clock moves over the stretch slept, the timer still waits.
  r.step.wake(11.0);
  EXPECT_FALSE(fired);
  EXPECT_NEAR(*r.step.still_until(), 12.016, 1e-9);
  r.step.wake(12.1);
  EXPECT_TRUE(fired);
  EXPECT_FALSE(r.step.still_until()) << "the redraw a one-shot call asks for needs a frame";
  ASSERT_TRUE(r.step.frame(12.11));
  EXPECT_EQ(r.shell.before.back(), 12.11);
  ASSERT_EQ(r.shell.draws.size(), 2u);
  // Only a part changed: only that part is drawn.
  r.tree.request_redraw(render::Rect{100, 100, 50, 50});
  EXPECT_FALSE(r.step.still_until());
  ASSERT_TRUE(r.step.frame(12.12));
  ASSERT_EQ(r.shell.draws.size(), 3u);
  ASSERT_TRUE(r.shell.draws[2]);
  EXPECT_EQ(r.shell.draws[2]->x, 100);

  // Reasons to run frames whatever the timers, and to draw whatever changed.
  EXPECT_TRUE(r.step.still_until());
  r.shell.shell_busy = true;
  EXPECT_FALSE(r.step.still_until());
  r.shell.shell_busy = false;
  bool reports = true;
  r.options.awaits_reports = [&] { return reports; };
  EXPECT_FALSE(r.step.still_until());
  reports = false;
  EXPECT_TRUE(r.step.still_until());
  r.shell.picture = true;
  ASSERT_TRUE(r.step.frame(12.2));
  ASSERT_EQ(r.shell.draws.size(), 4u);
  EXPECT_FALSE(r.shell.draws[3]) << "a picture wanted is the whole frame";

  // A shell that stops the run after the draw gets no present; the app's quit ends it too.
  const int presents = r.shell.presents;
  r.shell.go_on = false;
  EXPECT_FALSE(r.step.frame(12.3));
  EXPECT_EQ(r.shell.presents, presents);
  r.shell.go_on = true;
  r.shell.picture = false;
  r.tree.quit();
  EXPECT_FALSE(r.step.frame(12.4));
}

}  // namespace
}  // namespace tavrin::shell
