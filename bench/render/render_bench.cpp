// Update and offscreen drawing of a busy screen, as headless runs and screenshots draw it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/render/frame.h"
#include "platform/render/image.h"
#include "platform/render/offscreen.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle_button.h"

namespace {

std::filesystem::path font() {
  return std::filesystem::path(TAVRIN_BENCH_ASSET_DIR) / "fonts" / "DejaVuSans.ttf";
}

// 200 elements laid out as a playing screen has them: two bars on panels with
// captioned buttons and toggles, a grid of small cells, labels and sliders.
std::unique_ptr<tavrin::scene::Node> busy_screen() {
  using namespace tavrin;
  auto screen = std::make_unique<ui::Control>("busy", render::FRAME);
  int made = 0;  // the stage behind them is the tree's own
  for (int bar = 0; bar < 2; ++bar) {
    auto* panel = screen->add<ui::Panel>("bar_" + std::to_string(bar),
                                         render::Rect{0, bar * 1100.0, render::FRAME_WIDTH, 180});
    ++made;
    for (int k = 0; k < 14; ++k, ++made) {
      render::Rect r{8.0 + (k % 7) * 102, 8.0 + (k / 7) * 86, 96, 80};
      std::string name = "b" + std::to_string(made);
      if (k % 2)
        panel->add<ui::ToggleButton>(name, "Loop", r);
      else
        panel->add<ui::Button>(name, "Rec " + std::to_string(k), r);
    }
  }
  // Cells of a neck: 6 strings by 20 frets.
  for (int cell = 0; cell < 120; ++cell, ++made) {
    render::Rect r{12.0 + (cell % 6) * 118, 200.0 + (cell / 6) * 44, 110, 40};
    screen->add<ui::Button>("cell_" + std::to_string(cell), "", r);
  }
  for (int k = 0; made < 188; ++k, ++made) {
    render::Rect r{20.0 + (k % 3) * 230, 1000.0 + (k / 3) * 30, 220, 28};
    screen->add<ui::Label>("label_" + std::to_string(k), "Gain -11.42 dB", r);
  }
  for (int k = 0; made < 200; ++k, ++made) {
    render::Rect r{20.0 + (k % 2) * 350, 1300.0 - 300 + (k / 2) * 16, 330, 14};
    screen->add<ui::Slider>("slider_" + std::to_string(k), r, 0, 100, 1);
  }
  return screen;
}

void BM_UpdateAndDrawScreenOf200ElementsOffscreen(benchmark::State& state) {
  tavrin::scene::SceneTree tree;
  tree.register_screen("scenes/busy", busy_screen);
  tree.change_scene("scenes/busy");
  tree.flush();
  tavrin::render::OffscreenFrame frame(font());
  for (auto _ : state) {
    tree.frame(1.0 / 60);
    tree.draw(frame.begin_frame());
    frame.end_frame();
  }
}
BENCHMARK(BM_UpdateAndDrawScreenOf200ElementsOffscreen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The neck's background picture drawn as a pinch zooms it: a new size every frame, so nothing
// scaled before can be reused; then held still, scrolled a little every frame.
void BM_NeckPicture(benchmark::State& state, bool zooming) {
  auto neck = tavrin::render::load_image(std::filesystem::path(TAVRIN_BENCH_ASSET_DIR) / "tex" /
                                         "neck_bg_0.png");
  tavrin::render::OffscreenFrame frame(font());
  if (!neck || !frame.ok()) {
    state.SkipWithError("no neck picture");
    return;
  }
  int step = 0;
  for (auto _ : state) {
    const double z = zooming ? 1.0 + 0.002 * (step % 200) : 1.0;
    auto& c = frame.begin_frame();
    c.image(neck, {0, -40.0 - step % 7, 720 * z, 2600 * z});
    frame.end_frame();
    ++step;
  }
}
BENCHMARK_CAPTURE(BM_NeckPicture, zooming, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NeckPicture, scrolling, false)->Unit(benchmark::kMillisecond);

}  // namespace
