// Instructions per block, independent of machine load: run under
//   valgrind --tool=callgrind --toggle-collect='*measured_blocks*' effect_cost KIND [busy]
// and divide the collected total by BLOCKS. KIND "all" runs the whole chain.

#include <cstdio>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "bench/effects/busy_settings.h"

namespace {

constexpr int BLOCK = 256;
constexpr int WARM_UP_BLOCKS = 200;  // fills delay lines and reverb combs before counting
constexpr int BLOCKS = 100;

using Chain = std::vector<std::unique_ptr<tavrin::audio::Effect>>;

// Blocks of white noise at -6 dBFS peak, made before anything is counted.
struct Noise {
  std::vector<float> left, right;
  explicit Noise(int blocks) : left(static_cast<size_t>(blocks) * BLOCK), right(left.size()) {
    std::mt19937 rng{7};
    std::uniform_real_distribution<float> d(-0.5f, 0.5f);
    for (size_t i = 0; i < left.size(); ++i) {
      left[i] = d(rng);
      right[i] = d(rng);
    }
  }
};

void run(Chain& chain, Noise& noise, int blocks) {
  for (int b = 0; b < blocks; ++b)
    for (auto& e : chain)
      e->process(&noise.left[size_t(b) * BLOCK], &noise.right[size_t(b) * BLOCK], BLOCK);
}

[[gnu::noinline]] void measured_blocks(Chain& chain, Noise& noise) {
  run(chain, noise, BLOCKS);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: effect_cost KIND|all [busy]\n");
    return 1;
  }
  const std::string_view kind = argv[1];
  const bool busy = argc > 2 && std::string_view(argv[2]) == "busy";
  Chain chain;
  for (std::string_view k : tavrin::audio::EFFECT_KINDS)
    if (kind == "all" || kind == k)
      chain.push_back(tavrin::bench::make_effect_for_bench(k, busy, BLOCK));
  if (chain.empty()) {
    std::fprintf(stderr, "unknown effect kind\n");
    return 1;
  }
  Noise warm_up(WARM_UP_BLOCKS), measured(BLOCKS);
  run(chain, warm_up, WARM_UP_BLOCKS);
  measured_blocks(chain, measured);
  std::printf("%d blocks measured\n", BLOCKS);
  return 0;
}
