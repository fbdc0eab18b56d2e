#pragma once

// Runs job(0) .. job(count - 1) on every core. Jobs must not depend on each other; each
// writes only its own results, so the output is the same whatever the order.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace tavrin::synth {

template <typename Job>
void run_parallel(size_t count, Job job) {
  std::atomic<size_t> next{0};
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, count);
  std::vector<std::thread> pool;
  for (size_t w = 0; w < workers; ++w)
    pool.emplace_back([&] {
      for (size_t i; (i = next.fetch_add(1)) < count;) job(i);
    });
  for (auto& t : pool) t.join();
}

}  // namespace tavrin::synth
