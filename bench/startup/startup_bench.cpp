// Start-up of the real program with existing documents, each start a fresh process:
//   BM_BareProcessStart   `tavrin --version`: loading the program and its libraries, nothing else
//   BM_StartToFirstFrame  `tavrin --headless` with a replay that quits in its first frame: the
//                         documents opened, the guitar screen built and its first frame run, then
//                         the exit (so the figure is an upper bound for the first frame)
// Each benchmark runs 10 starts and reports median_ms, min_ms and max_ms of the wall time from
// fork to exit, and cpu_ms, the child's median user + system time. The difference of the two
// medians is what the app itself costs before its first frame.
//   BM_FirstFrameInAWindow  needs a display (bench/startup/measure_window_start.sh runs it under
//                         xvfb-run with a sound server): from fork to the first frame presented
//                         in the window, of the app (the same documents and replay) and of
//                         bare_sdl_window, SDL2 alone opening a window and the sound device and
//                         drawing one frame with its renderer, and of bare_sdl_window --surface,
//                         drawing into the window's surface as the app does without a graphics
//                         device, in turns (argument: starts of each); app_median_ms,
//                         bare_median_ms, bare_surface_median_ms, ratio (app / bare) and
//                         ratio_to_surface (app / bare --surface). The starts run on the cores
//                         the bench runs on (taskset). The moment is taken inside
//                         each program by first_frame_clock, loaded with LD_PRELOAD, when its first
//                         SDL_RenderPresent returns.
// TAVRIN_BENCH_EXE (with TAVRIN_ASSET_DIR) measures another build instead, for before/after
// comparisons.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int STARTS = 10;

std::string program() {
  const char* other = std::getenv("TAVRIN_BENCH_EXE");
  return other && *other ? other : TAVRIN_EXE;
}

struct Start {
  double wall_ms = 0;
  double cpu_ms = 0;
};

// One run of the program with `args`, its output thrown away.
Start run_once(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto t1 = std::chrono::steady_clock::now();
  Start s;
  s.wall_ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
  s.cpu_ms = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
             (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) s.wall_ms = -1;
  return s;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

void measure(benchmark::State& state, const std::vector<std::string>& args) {
  std::vector<double> wall, cpu;
  for (auto _ : state) {
    for (int i = 0; i < STARTS; ++i) {
      const Start s = run_once(args);
      if (s.wall_ms < 0) {
        state.SkipWithError("the program failed");
        return;
      }
      wall.push_back(s.wall_ms);
      cpu.push_back(s.cpu_ms);
    }
  }
  state.counters["median_ms"] = median(wall);
  state.counters["min_ms"] = *std::min_element(wall.begin(), wall.end());
  state.counters["max_ms"] = *std::max_element(wall.begin(), wall.end());
  state.counters["cpu_ms"] = median(cpu);
}

// A user-data directory whose documents exist: made by one start of the app.
const fs::path& documents_dir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("tavrin_startup_bench_" + std::to_string(getpid()));
    fs::create_directories(d);
    std::ofstream(d / "first_frame.replay") << "0 quit\n";
    if (run_once({program(), "--headless", "--user-data-dir", d.string(), "--replay",
                  (d / "first_frame.replay").string()})
            .wall_ms < 0)
      std::fprintf(stderr, "bench_startup: the first start failed\n");
    return d;
  }();
  return dir;
}

// What the measuring process set for its headless runs, to be taken back for a windowed one.
std::vector<std::string>& variables_set_here() {
  static std::vector<std::string> names;
  return names;
}

// Milliseconds from fork to the first frame `args` presents in its window; -1 when it ends
// without one or fails.
double first_frame_ms(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int clock_pipe[2];
  if (pipe(clock_pipe) != 0) return -1;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(clock_pipe[0]);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
    if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(127);
    for (const std::string& name : variables_set_here()) unsetenv(name.c_str());
    setenv("LD_PRELOAD", TAVRIN_FIRST_FRAME_CLOCK, 1);
    setenv("TAVRIN_FIRST_FRAME_FD", std::to_string(clock_pipe[1]).c_str(), 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(clock_pipe[1]);
  int64_t shown_ns = 0;
  const bool shown = read(clock_pipe[0], &shown_ns, sizeof shown_ns) == sizeof shown_ns;
  close(clock_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!shown || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  const int64_t forked_ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(t0.time_since_epoch()).count();
  return double(shown_ns - forked_ns) / 1e6;
}

void BM_FirstFrameInAWindow(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError(
        "no display: bench/startup/measure_window_start.sh runs this under xvfb-run");
    return;
  }
  const fs::path& dir = documents_dir();
  const std::vector<std::string> app = {program(), "--user-data-dir", dir.string(), "--replay",
                                        (dir / "first_frame.replay").string()};
  const std::vector<std::string> bare = {TAVRIN_BARE_WINDOW};
  const std::vector<std::string> bare_surface = {TAVRIN_BARE_WINDOW, "--surface"};
  std::vector<double> app_ms, bare_ms, surface_ms;
  for (auto _ : state) {
    // One of each untimed: the first start of a program also reads it from the disk.
    if (first_frame_ms(bare) < 0 || first_frame_ms(bare_surface) < 0 || first_frame_ms(app) < 0) {
      state.SkipWithError("a start showed no frame (is there a display and a sound device?)");
      return;
    }
    for (int i = 0; i < state.range(0); ++i) {
      bare_ms.push_back(first_frame_ms(bare));
      surface_ms.push_back(first_frame_ms(bare_surface));
      app_ms.push_back(first_frame_ms(app));
      if (bare_ms.back() < 0 || surface_ms.back() < 0 || app_ms.back() < 0) {
        state.SkipWithError("a start showed no frame");
        return;
      }
    }
  }
  state.counters["app_median_ms"] = median(app_ms);
  state.counters["bare_median_ms"] = median(bare_ms);
  state.counters["bare_surface_median_ms"] = median(surface_ms);
  state.counters["app_min_ms"] = *std::min_element(app_ms.begin(), app_ms.end());
  state.counters["bare_min_ms"] = *std::min_element(bare_ms.begin(), bare_ms.end());
  state.counters["ratio"] = median(app_ms) / median(bare_ms);
  state.counters["ratio_to_surface"] = median(app_ms) / median(surface_ms);
}
// Argument: starts of each (a start with the sound server takes about 2 s to close).
BENCHMARK(BM_FirstFrameInAWindow)
    ->ArgName("starts")
    ->Arg(10)
    ->Arg(3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_BareProcessStart(benchmark::State& state) {
  measure(state, {program(), "--version"});
}
BENCHMARK(BM_BareProcessStart)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrame(benchmark::State& state) {
  const fs::path& dir = documents_dir();
  measure(state, {program(), "--headless", "--user-data-dir", dir.string(), "--replay",
                  (dir / "first_frame.replay").string()});
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

struct Environment {
  Environment() {
    for (const char* name : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"})
      if (!std::getenv(name)) {
        setenv(name, "dummy", 0);
        variables_set_here().push_back(name);
      }
    setenv("TAVRIN_ASSET_DIR", TAVRIN_BENCH_ASSET_DIR, 0);
  }
  ~Environment() {
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("tavrin_startup_bench_" + std::to_string(getpid())),
                   ec);
  }
} environment;

}  // namespace
