#pragma once

// The app around the guitar screen, with a fresh user-data directory and the first-start notes
// answered, and the frame with ten fingers dragging over it: what the guitar benches drive, on the
// desktop and in the page (bench/web).

#include <cmath>
#include <filesystem>
#include <vector>

#include "bench/support/bench_app.h"
#include "platform/audio/audio_limits.h"
#include "platform/input/input_event.h"
#include "platform/render/offscreen.h"
#include "scenes/app/screen_paths.h"
#include "scenes/guitar/grip.h"
#include "scenes/guitar/guitar.h"

namespace tavrin::bench {

struct GuitarApp : BenchApp {
  std::vector<float> block = std::vector<float>(2 * audio::MAX_BLOCK_FRAMES);

  explicit GuitarApp(const std::filesystem::path& assets) : BenchApp("guitar", assets) {
    start_global();
    app::global().appdata["flags"]["show_latency_note"] = false;
    app::global().appdata["flags"]["show_multitouch_note"] = false;
    app::global().save_appdata();
    start_tree();
    app::global().scene_tree = tree.get();
    install_shell();
    app::register_shell_screens(*tree);
    app::register_guitar_screens(*tree);
    tree->change_scene(app::GUITAR_SCREEN);
    tree->flush();
    frame();
  }
  // One audio block, as the device callback renders it; the index of its first audible frame.
  int render_block() {
    mixer->render(block.data(), audio::MAX_BLOCK_FRAMES);
    mixer->process_main_thread();
    for (int i = 0; i < audio::MAX_BLOCK_FRAMES; ++i)
      if (std::abs(block[size_t(2 * i)]) > 1e-4f) return i;
    return -1;
  }
  app::Guitar* guitar() { return dynamic_cast<app::Guitar*>(tree->current_scene()); }
  Vec2 cell(int senar, int k) {
    return guitar()->grip(senar, k)->touch_button()->frame_rect().center();
  }
};

// Ten fingers held on cells and dragged (bends and slides on every one); each frame() is the
// frame's update, the drawing of the whole screen and an audio block.
class TenFingerDrag {
 public:
  explicit TenFingerDrag(GuitarApp& a) : a_(a) {
    for (int f = 0; f < 10; ++f) {
      fingers_.push_back(a.cell(1 + f % 6, 1 + f / 6 * 2));
      a.tree->handle_input(input::TouchEvent{K::Down, f, fingers_.back()});
    }
  }
  void frame(render::OffscreenFrame& out) {
    const double dx = 40 * std::sin(step_ * 0.3), dy = 30 * std::cos(step_ * 0.2);
    for (int f = 0; f < 10; ++f)
      a_.tree->handle_input(
          input::TouchEvent{K::Move, f, {fingers_[size_t(f)].x + dx, fingers_[size_t(f)].y + dy}});
    a_.frame();
    a_.tree->draw(out.begin_frame());
    out.end_frame();
    a_.render_block();
    ++step_;
  }

 private:
  using K = input::TouchEvent::Kind;
  GuitarApp& a_;
  std::vector<Vec2> fingers_;
  int step_ = 0;
};

}  // namespace tavrin::bench
