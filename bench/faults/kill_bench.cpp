// bench_kills [KILLS=1000] [SEED]: the built app killed KILLS times at random moments of its
// saves and takes (see tests/e2e/kill_runs.h); prints the counts, exit status 1 on any problem.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "tests/e2e/kill_runs.h"

int main(int argc, char** argv) {
  const int kills = argc > 1 ? std::atoi(argv[1]) : 1000;
  const unsigned seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 1u;
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("tavrin-kills-" + std::to_string(::getpid()));
  const auto t0 = std::chrono::steady_clock::now();
  const tavrin::test::KillCounts c = tavrin::test::kill_runs(TAVRIN_EXE, work, kills, seed);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%d kills of %s in %.0f s (seed %u)\n%s", c.kills, TAVRIN_EXE, took, seed,
              tavrin::test::describe(c).c_str());
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
  return c.problems.empty() && c.kills == kills ? 0 : 1;
}
