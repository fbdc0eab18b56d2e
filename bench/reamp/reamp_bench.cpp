// --apply-preset on a take of 2 GiB (three and a half hours): the take is read and the result
// written in blocks, so the program's memory stays what it is for a short take. Counters: the
// program's peak resident memory, and how fast it went against the take's own length. The take is
// a sparse file (silence), so its reading costs no disk time; the result is written whole.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/format/wav.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t TAKE_BYTES = uint32_t{2} << 30;

void write_sparse_take(const fs::path& file) {
  const auto header = tavrin::audio::wav_header(2, 44100, TAKE_BYTES);
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(header.data(), 1, header.size(), f);
    std::fclose(f);
  }
  fs::resize_file(file, header.size() + TAKE_BYTES);
}

void BM_ReampATwoGibTake(benchmark::State& state) {
  const fs::path dir =
      fs::temp_directory_path() / ("tavrin_bench_reamp_" + std::to_string(getpid()));
  fs::create_directories(dir / "data");
  write_sparse_take(dir / "take.wav");
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0 || !freopen("/dev/null", "w", stderr)) _exit(127);
      // The stock "Metal" preset: its delay lines are the chain's largest memory.
      execl(TAVRIN_EXE, "tavrin", "--apply-preset", "--preset", "Metal", "--user-data-dir", "data",
            "--in", "take.wav", "--out", "out.wav", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("--apply-preset failed");
      break;
    }
    std::error_code ec;
    if (fs::file_size(dir / "out.wav", ec) < uint64_t(TAKE_BYTES))
      state.SkipWithError("the result is shorter than the take");
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024;
    state.counters["seconds"] = seconds;
    state.counters["x_real_time"] = double(TAKE_BYTES) / 4 / 44100 / seconds;
    fs::remove(dir / "out.wav", ec);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_ReampATwoGibTake)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
