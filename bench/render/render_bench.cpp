// Offscreen drawing of a busy screen, and the app's headless replays against real time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/offscreen.h"
#include "platform/scene/scene_tree.h"
#include "platform/shell/command_line.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle_button.h"
#include "scenes/commands.h"

namespace {

std::filesystem::path font() {
  return std::filesystem::path(TAVRIN_BENCH_ASSET_DIR) / "fonts" / "DejaVuSans.ttf";
}

// 200 elements laid out as a playing screen has them: a stage, two bars on panels with
// captioned buttons and toggles, a grid of small cells, labels and sliders.
std::unique_ptr<tavrin::scene::Node> busy_screen() {
  using namespace tavrin;
  auto screen = std::make_unique<ui::Control>("busy", render::Rect{0, 0, 720, 1280});
  screen->add<ui::ColorRect>("stage", render::Rect{0, 0, 720, 1280},
                             render::Color::hex(0x121417));
  int made = 1;
  for (int bar = 0; bar < 2; ++bar) {
    auto* panel = screen->add<ui::Panel>("bar_" + std::to_string(bar),
                                         render::Rect{0, bar * 1100.0, 720, 180});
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

// The whole app, headless, through a replay of `seconds` with a tap, a dialog and a shot every
// second; the counter is how many times faster than real time it ran.
void BM_HeadlessReplayAgainstRealTime(benchmark::State& state) {
  const int seconds = int(state.range(0));
  auto dir = std::filesystem::temp_directory_path() / "tavrin_bench_replay";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    std::ofstream replay(dir / "run.replay");
    for (int s = 0; s + 1 < seconds; s += 2) {
      replay << s << ".2 tap btn_exit\n" << s << ".8 shot " << (dir / "shot.png").string() << "\n"
             << s + 1 << ".2 tap bt_cancel\n";
    }
    replay << seconds << " back\n";
  }
  std::vector<std::string> args = {"tavrin",        "--headless",
                                    "--replay",      (dir / "run.replay").string(),
                                    "--user-data-dir", (dir / "data").string(),
                                    "--record-output", (dir / "out.wav").string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  auto cl = tavrin::shell::CommandLine::parse(int(argv.size()), argv.data(),
                                              {"--replay", "--user-data-dir", "--record-output"},
                                              nullptr);
  setenv("TAVRIN_ASSET_DIR", TAVRIN_BENCH_ASSET_DIR, 0);
  double speed = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    int status = tavrin::app::run_app(*cl);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != 0) state.SkipWithError("the replay failed");
    speed = (seconds + 1) / took;  // the run lasts one second past the last event
  }
  state.counters["x_real_time"] = speed;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessReplayAgainstRealTime)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
