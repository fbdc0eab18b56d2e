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

// 200 elements as screens have them: panels, buttons and toggles with captions, labels, sliders.
std::unique_ptr<tavrin::scene::Node> busy_screen() {
  using namespace tavrin;
  auto screen = std::make_unique<ui::Control>("busy", render::Rect{0, 0, 720, 1280});
  screen->add<ui::ColorRect>("stage", render::Rect{0, 0, 720, 1280},
                             render::Color::hex(0x121417));
  int made = 1;
  for (int row = 0; made < 200; ++row) {
    double y = 20 + (row % 12) * 104;
    auto* panel = screen->add<ui::Panel>("panel_" + std::to_string(row),
                                         render::Rect{10, y, 700, 96});
    ++made;
    for (int k = 0; k < 4 && made < 200; ++k, ++made) {
      render::Rect r{8.0 + k * 172, 4, 164, 88};
      std::string name = "e" + std::to_string(made);
      switch (made % 4) {
        case 0:
          panel->add<ui::Button>(name, "Preset " + std::to_string(made), r);
          break;
        case 1:
          panel->add<ui::ToggleButton>(name, "Loop", r);
          break;
        case 2:
          panel->add<ui::Label>(name, "Gain -11.42 dB", r);
          break;
        default:
          panel->add<ui::Slider>(name, r, 0, 100, 1);
          break;
      }
    }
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
    replay << seconds - 1 << " back\n";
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
    speed = seconds / took;  // the run lasts one second past the last event, at `seconds`
  }
  state.counters["x_real_time"] = speed;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessReplayAgainstRealTime)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
