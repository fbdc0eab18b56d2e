// The cost of each effect, and of the whole chain, on one 256-frame stereo block: at the reset
// values (as a freshly reset bus plays) and at busy settings.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/effects/busy_settings.h"

namespace {

// Times effects on one block of seeded noise, either one kind at a time, picked by its index in
// EFFECT_KINDS, or all kinds in list order over the same two buffers. Each iteration restores the
// noise, runs process in place, and keeps the result alive for the optimizer. Effects are built
// and prepared before the timed loop and live through all its iterations, so state they hold
// carries from block to block.
constexpr int BLOCK = 256;
// 256 / 44100 is about 5.8 ms of audio per block.
constexpr double BLOCK_SECONDS = BLOCK / 44100.0;

struct Block {
  std::vector<float> left, right, source_left, source_right;
  Block() : left(BLOCK), right(BLOCK), source_left(BLOCK), source_right(BLOCK) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-0.5f, 0.5f);
    for (int i = 0; i < BLOCK; ++i) {
      source_left[static_cast<size_t>(i)] = d(rng);
      source_right[static_cast<size_t>(i)] = d(rng);
    }
  }
  // Without this, each pass would process the previous pass's output. The sizes match, so the copy
  // reuses the storage; its small cost is part of the measured time.
  void refill() {
    left = source_left;
    right = source_right;
  }
};

void report(benchmark::State& state) {
  // The Time column is the cost of one block; realtime_x is how many seconds of audio one
  // second of this core renders.
  state.counters["realtime_x"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * BLOCK_SECONDS, benchmark::Counter::kIsRate);
}

void BM_Effect(benchmark::State& state) {
  const std::string_view kind = tavrin::audio::EFFECT_KINDS[static_cast<size_t>(state.range(0))];
  state.SetLabel(std::string(kind));
  auto effect = tavrin::audio::make_effect(kind);
  effect->prepare(44100.0f, BLOCK);
  Block b;
  for (auto _ : state) {
    b.refill();
    effect->process(b.left.data(), b.right.data(), BLOCK);
    benchmark::DoNotOptimize(b.left.data());
  }
  report(state);
}
// Both ends are included, so indices 0 to 10 need eleven entries in EFFECT_KINDS.
BENCHMARK(BM_Effect)->DenseRange(0, 10);

// Kinds without an entry in the busy table keep the values they have after prepare.
std::unique_ptr<tavrin::audio::Effect> make_busy(std::string_view kind) {
  return tavrin::bench::make_effect_for_bench(kind, true, BLOCK);
}

void BM_EffectBusy(benchmark::State& state) {
  const std::string_view kind = tavrin::audio::EFFECT_KINDS[static_cast<size_t>(state.range(0))];
  state.SetLabel(std::string(kind));
  auto effect = make_busy(kind);
  Block b;
  for (auto _ : state) {
    b.refill();
    effect->process(b.left.data(), b.right.data(), BLOCK);
    benchmark::DoNotOptimize(b.left.data());
  }
  report(state);
}
BENCHMARK(BM_EffectBusy)->DenseRange(0, 10);

void BM_AllElevenEffectsBusy(benchmark::State& state) {
  std::vector<std::unique_ptr<tavrin::audio::Effect>> chain;
  for (std::string_view kind : tavrin::audio::EFFECT_KINDS) chain.push_back(make_busy(kind));
  Block b;
  for (auto _ : state) {
    b.refill();
    // Each effect takes the output of the one before it, so the order of EFFECT_KINDS shapes the
    // signal later ones see.
    for (auto& e : chain) e->process(b.left.data(), b.right.data(), BLOCK);
    benchmark::DoNotOptimize(b.left.data());
  }
  report(state);
}
BENCHMARK(BM_AllElevenEffectsBusy);

void BM_AllElevenEffects(benchmark::State& state) {
  std::vector<std::unique_ptr<tavrin::audio::Effect>> chain;
  for (std::string_view kind : tavrin::audio::EFFECT_KINDS) {
    chain.push_back(tavrin::audio::make_effect(kind));
    chain.back()->prepare(44100.0f, BLOCK);
  }
  Block b;
  for (auto _ : state) {
    b.refill();
    for (auto& e : chain) e->process(b.left.data(), b.right.data(), BLOCK);
    benchmark::DoNotOptimize(b.left.data());
  }
  report(state);
}
BENCHMARK(BM_AllElevenEffects);

}  // namespace
