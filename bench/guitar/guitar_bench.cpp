// The guitar screen against the clock: how long a touch-down takes to reach the mixer and be
// heard, a frame with ten fingers dragging (update and drawing), a neck-setup drag event, and the
// fast preset switch.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/guitar_app.h"
#include "platform/audio/mixer.h"
#include "platform/os/asset_dir.h"
#include "platform/os/system_services.h"
#include "platform/render/offscreen.h"
#include "platform/scene/scene_tree.h"
#include "scenes/app/bridge.h"
#include "scenes/app/screen_paths.h"
#include "scenes/global/effect_chain.h"
#include "scenes/global/global.h"
#include "scenes/guitar/guitar.h"

namespace {

using namespace tavrin;
using Clock = std::chrono::steady_clock;
using K = input::TouchEvent::Kind;

struct App : bench::GuitarApp {
  App() : GuitarApp(TAVRIN_BENCH_ASSET_DIR) {}
};

// Touch-down handled on the main thread, then the next audio block: the time from the event to
// the first audible frame leaving the mixer, when the event lands just after a block started
// (the longest wait for the next one is one 256-frame block, 5.8 ms).
void BM_TouchToSound(benchmark::State& state) {
  App a;
  const Vec2 p = a.cell(2, 4);
  double handled_us = 0, worst_ms = 0;
  int64_t n = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    a.tree->handle_input(input::TouchEvent{K::Down, 0, p});
    const auto t1 = Clock::now();
    const int first = a.render_block();
    const auto t2 = Clock::now();
    if (first < 0) state.SkipWithError("the touch was not heard in the next block");
    handled_us += std::chrono::duration<double, std::micro>(t1 - t0).count();
    // Waiting for the next block's start, then the frames before the sound in it.
    const double block_ms = 1000.0 * audio::MAX_BLOCK_FRAMES / audio::SAMPLE_RATE;
    const double latency_ms = std::chrono::duration<double, std::milli>(t1 - t0).count() +
                              block_ms + 1000.0 * first / audio::SAMPLE_RATE +
                              std::chrono::duration<double, std::milli>(t2 - t1).count();
    worst_ms = std::max(worst_ms, latency_ms);
    a.tree->handle_input(input::TouchEvent{K::Up, 0, p});
    a.render_block();
    ++n;
  }
  state.counters["handle_us"] = handled_us / double(std::max<int64_t>(n, 1));
  state.counters["worst_touch_to_sound_ms"] = worst_ms;
}
BENCHMARK(BM_TouchToSound)->Unit(benchmark::kMicrosecond);

// Ten fingers held on cells and dragged (bends and slides on every one), then the frame's
// update and the drawing of the whole screen.
void BM_FrameWithTenFingersDragging(benchmark::State& state) {
  App a;
  render::OffscreenFrame frame(os::font_file());
  if (!frame.ok()) {
    state.SkipWithError("no offscreen frame");
    return;
  }
  bench::TenFingerDrag drag(a);
  for (auto _ : state) drag.frame(frame);
}
BENCHMARK(BM_FrameWithTenFingersDragging)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One neck-setup drag event on the main thread: the slider's value, its handler moving the 25 fret
// wires, nine markers, six string rows (150 cells) and the view, then the fret distance, the cells'
// visibility under the bar and the panel's values. Arg: the target (1 fret range, 2 zoom, 3
// position x, 4 scroll).
void BM_NeckSetupDrag(benchmark::State& state) {
  App a;
  app::Guitar* guitar = a.guitar();
  auto tap = [&](const char* path) {
    const Vec2 p = guitar->find<ui::Control>(path)->frame_rect().center();
    a.tree->handle_input(input::TouchEvent{K::Down, 5, p});
    a.frame();
    a.tree->handle_input(input::TouchEvent{K::Up, 5, p});
    a.frame();
  };
  const int target = int(state.range(0));
  if (target == app::Guitar::SET_CAMERA_POS_Y) {
    a.tree->handle_input(
        input::TouchEvent{K::Down, 0,
                          guitar->find<ui::Control>("neck_setup/buttons/btn_change_camera_posy")
                              ->frame_rect()
                              .center()});
  } else {
    tap("neck_setup/buttons/gui/btn_neck_setup");
    tap("neck_setup/setup/btn_fretboard");
    tap(target == app::Guitar::SET_FRET_RANGE    ? "neck_setup/setup/btn_fret_range"
        : target == app::Guitar::SET_CAMERA_ZOOM ? "neck_setup/setup/btn_camera_zoom"
                                                 : "neck_setup/setup/btn_camera_posx");
    a.tree->handle_input(input::TouchEvent{K::Down, 0, {695, 640}});
  }
  if (guitar->neck_setup().setting_mode() != target)
    state.SkipWithError("the drag target is not set");
  const Vec2 start = target == app::Guitar::SET_CAMERA_POS_Y
                         ? guitar->find<ui::Control>("neck_setup/buttons/btn_change_camera_posy")
                               ->frame_rect()
                               .center()
                         : Vec2{695, 640};
  int step = 0;
  for (auto _ : state) {
    // Back and forth over most of each slider's range, a new value every event.
    const double t = std::sin(step * 0.05);
    Vec2 p{start.x, start.y + 400 * t};
    if (target == app::Guitar::SET_CAMERA_POS_X) p = {start.x - 100 - 100 * t, start.y};
    if (target == app::Guitar::SET_CAMERA_POS_Y) p = {start.x - 300 - 280 * t, start.y};
    a.tree->handle_input(input::TouchEvent{K::Move, 0, p});
    ++step;
  }
}
BENCHMARK(BM_NeckSetupDrag)->ArgName("target")->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

// The fast switch: guitar bus reset (every cell re-prepared) plus a preset, on the main thread.
void BM_FastPresetSwitch(benchmark::State& state) {
  App a;
  app::Guitar* guitar = a.guitar();
  for (auto _ : state) {
    guitar->fast_presset_switch();
    a.render_block();
  }
}
BENCHMARK(BM_FastPresetSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace
