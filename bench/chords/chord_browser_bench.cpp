// The chord browser against the one-frame budget (16 ms): opening it (52 key and type buttons and
// C major's four diagrams built, a frame and a drawing), switching keys between the largest key
// ("E", 56 chord types) and another, and pressing "m7" under "E", whose five positions are the
// library's largest entry. Each measure ends with the screen drawn offscreen.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/os/system_services.h"
#include "platform/render/offscreen.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "scenes/app/bridge.h"
#include "scenes/chord_parts/chord_builder.h"
#include "scenes/chord_parts/chord_screens.h"
#include "scenes/chord_parts/option_button.h"
#include "scenes/chord_parts/visual_chord.h"
#include "scenes/global/global.h"

namespace {

using namespace tavrin;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct App {
  fs::path dir;
  std::unique_ptr<scene::SceneTree> tree;
  render::OffscreenFrame frame{fs::path(TAVRIN_BENCH_ASSET_DIR) / "fonts" / "DejaVuSans.ttf"};

  App() {
    dir = fs::temp_directory_path() / ("tavrin_bench_chords_" + std::to_string(getpid()));
    fs::create_directories(dir);
    app::create_global({dir, "bench-device"});
    os::install_services(os::make_headless_services([] {}));
    tree = std::make_unique<scene::SceneTree>();
    app::install_shell_objects(*tree);
    app::register_chord_screens(*tree);
    tree->register_screen(app::CHORD_PAD_SCREEN,
                          [] { return std::make_unique<ui::Control>("chords_guitar"); });
  }
  ~App() {
    tree.reset();
    app::destroy_global();
    fs::remove_all(dir);
  }
  app::ChordBuilder* browser() { return dynamic_cast<app::ChordBuilder*>(tree->current_scene()); }
  void open() {
    tree->change_scene(app::ChordBuilder::PATH);
    tree->flush();
  }
  // A frame of the tree, then the screen drawn.
  void frame_and_draw() {
    tree->frame(scene::SceneTree::TICK);
    tree->draw(frame.begin_frame());
    frame.end_frame();
  }
  void press(const std::string& path) { browser()->find<app::ChordOptionButton>(path)->activate(); }
};

// Times each iteration's `step` by hand and keeps the worst.
template <class Setup, class Step>
void timed(benchmark::State& state, Setup setup, Step step) {
  App a;
  if (!a.frame.ok()) {
    state.SkipWithError("no offscreen frame");
    return;
  }
  double worst_ms = 0;
  int n = 0;
  for (auto _ : state) {
    setup(a, n);
    const auto t0 = Clock::now();
    step(a, n);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    state.SetIterationTime(ms / 1000.0);
    worst_ms = std::max(worst_ms, ms);
    ++n;
  }
  state.counters["worst_ms"] = worst_ms;
}

void BM_OpenTheBrowser(benchmark::State& state) {
  timed(
      state,
      [](App& a, int) {
        a.tree->change_scene(app::CHORD_PAD_SCREEN);
        a.tree->flush();
      },
      [](App& a, int) {
        a.open();
        a.frame_and_draw();
      });
}
BENCHMARK(BM_OpenTheBrowser)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SwitchKeyBetweenEAndA(benchmark::State& state) {
  timed(
      state,
      [](App& a, int n) {
        if (n == 0) {
          a.open();
          a.frame_and_draw();
        }
      },
      [](App& a, int n) {
        a.press(n % 2 ? "keys/container/A" : "keys/container/E");
        a.frame_and_draw();
      });
}
BENCHMARK(BM_SwitchKeyBetweenEAndA)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PressM7UnderEItsFivePositions(benchmark::State& state) {
  timed(
      state,
      [](App& a, int n) {
        if (n == 0) {
          a.open();
          a.press("keys/container/E");
          a.frame_and_draw();
        }
      },
      [](App& a, int) {
        a.press("suffixes/container/m7");
        a.frame_and_draw();
        if (a.browser()->diagrams().size() != 5) std::abort();
      });
}
BENCHMARK(BM_PressM7UnderEItsFivePositions)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
