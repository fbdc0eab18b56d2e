// The whole app, headless, against real time: how many times faster than real time a replay
// runs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/shell/command_line.h"
#include "scenes/app/commands.h"

namespace {

// The whole app, headless, through a replay of `seconds`: the exit dialog opened and closed and
// a shot every two seconds; the counter is how many times faster than real time it ran.
void BM_HeadlessReplayAgainstRealTime(benchmark::State& state) {
  const int seconds = int(state.range(0));
  auto dir = std::filesystem::temp_directory_path() / "tavrin_bench_replay";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    std::ofstream replay(dir / "run.replay");
    for (int s = 0; s + 1 < seconds; s += 2) {
      replay << s << ".2 back\n"
             << s << ".8 shot " << (dir / "shot.png").string() << "\n"
             << s + 1 << ".2 tap bt_cancel\n";
    }
    replay << seconds << " back\n";
  }
  std::vector<std::string> args = {"tavrin",          "--headless",
                                   "--replay",        (dir / "run.replay").string(),
                                   "--user-data-dir", (dir / "data").string(),
                                   "--record-output", (dir / "out.wav").string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  auto cl = tavrin::shell::CommandLine::parse(
      int(argv.size()), argv.data(), {"--replay", "--user-data-dir", "--record-output"}, nullptr);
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
