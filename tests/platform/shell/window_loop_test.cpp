#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/render/frame.h"
#include "platform/scene/scene_tree.h"
#include "platform/shell/desktop_window.h"
#include "platform/ui/control.h"
#include "tests/support/temp_dir.h"

namespace tavrin::shell {
namespace {

double seconds_now() {
  return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

// Notes when each touch-down and back request reached the screen.
struct Seen {
  std::vector<double> downs;
  std::vector<Vec2> positions;
  int backs = 0;
  // Set by the window's loop once it runs frames, so SDL is up for the pushing thread.
  std::atomic<bool> running{false};
};

class Target : public ui::Control {
 public:
  Target(Seen& seen) : Control("target", render::FRAME), seen_(seen) {
    filter = scene::TouchFilter::Stop;
  }
  void _process(double) override { seen_.running.store(true, std::memory_order_release); }
  bool _touch_began(const input::TouchEvent& e) override {
    seen_.downs.push_back(seconds_now());
    seen_.positions.push_back(e.position);
    return true;
  }
  void _input(const input::InputEvent& e) override {
    if (std::holds_alternative<input::BackRequest>(e)) ++seen_.backs;
  }
  Seen& seen_;
};

void push_mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void push_key(SDL_Keycode key) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
}

// The real loop on SDL's dummy video driver: events pushed from another thread stand in for
// the user.
TEST(WindowLoop, TouchDownsArriveBetweenFramesAndKeysDoTheirJobs) {
  test::TempDir dir;
  Seen seen;
  scene::SceneTree tree;
  tree.register_screen("scenes/target", [&] { return std::make_unique<Target>(seen); });
  tree.change_scene("scenes/target");
  tree.flush();

  std::vector<double> pushed;
  std::thread user([&] {
    while (!seen.running.load(std::memory_order_acquire))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 12; ++i) {
      // Land at odd moments between frames.
      std::this_thread::sleep_for(std::chrono::microseconds(23000 + 3700 * i));
      pushed.push_back(seconds_now());
      push_mouse(SDL_MOUSEBUTTONDOWN, 225, 400);  // the middle of the 450 x 800 window
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      push_mouse(SDL_MOUSEBUTTONUP, 225, 400);
    }
    push_key(SDLK_ESCAPE);
    push_key(SDLK_F12);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  WindowOptions options;
  options.screenshot_dir = dir.path();
  std::vector<std::pair<std::filesystem::path, std::string>> told;
  options.on_screenshot = [&](const std::filesystem::path& p, const std::string& error) {
    told.emplace_back(p, error);
  };
  RunResult r = run_window(tree, options);
  user.join();
  ASSERT_EQ(r.status, 0) << r.error;

  ASSERT_EQ(seen.downs.size(), pushed.size());
  std::vector<double> delays;
  for (size_t i = 0; i < pushed.size(); ++i) delays.push_back((seen.downs[i] - pushed[i]) * 1000);
  std::sort(delays.begin(), delays.end());
  // Waiting for the next frame would give about 8 ms on average at 60 frames a second.
  EXPECT_LT(delays[delays.size() / 2], 3.0) << "median delay in ms";
  EXPECT_NEAR(seen.positions[0].x, 360, 1);  // window units mapped into the frame
  EXPECT_NEAR(seen.positions[0].y, 640, 1);
  EXPECT_EQ(seen.backs, 1);
  int shots = 0;
  for (const auto& f : std::filesystem::directory_iterator(dir.path()))
    shots += f.path().extension() == ".png";
  EXPECT_EQ(shots, 1);
  // The app is told where it went, for its notice.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(told[0].first)) << told[0].first;
  EXPECT_EQ(told[0].first.parent_path(), dir.path());
  EXPECT_EQ(told[0].second, "");
}

// A shell handed its frames (as a browser's animation frames would be) drives the same step
// without the desktop's waiting: input it passes on reaches the screen at once, an untouched
// screen is not drawn again, and F12 still saves the frame.
TEST(WindowLoop, AShellHandedItsFramesDrivesTheSameFrameStep) {
  test::TempDir dir;
  Seen seen;
  scene::SceneTree tree;
  tree.register_screen("scenes/target", [&] { return std::make_unique<Target>(seen); });
  tree.change_scene("scenes/target");
  tree.flush();
  WindowOptions options;
  options.screenshot_dir = dir.path();
  std::vector<std::filesystem::path> told;
  options.on_screenshot = [&](const std::filesystem::path& p, const std::string&) {
    told.push_back(p);
  };
  DesktopWindow window(tree, options);
  ASSERT_TRUE(window.open()) << window.result().error;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      window.handle_pending();
      ASSERT_TRUE(window.frame());
    }
  };
  frames(3);
  const uint64_t drawn = window.result().frames_drawn;
  EXPECT_GE(drawn, 1u);
  frames(5);
  EXPECT_EQ(window.result().frames_drawn, drawn) << "an untouched screen drawn again";
  EXPECT_EQ(window.result().frames, 8u);

  push_mouse(SDL_MOUSEBUTTONDOWN, 225, 400);
  window.handle_pending();
  ASSERT_EQ(seen.downs.size(), 1u) << "a finger landing waits for no frame";
  EXPECT_NEAR(seen.positions[0].x, 360, 1);
  push_mouse(SDL_MOUSEBUTTONUP, 225, 400);
  push_key(SDLK_F12);
  frames(1);
  EXPECT_EQ(window.result().frames_drawn, drawn + 1);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(told[0])) << told[0];
}

}  // namespace
}  // namespace tavrin::shell
