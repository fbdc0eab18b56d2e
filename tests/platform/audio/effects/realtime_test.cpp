#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/audio/effects/filter_chain_effect.h"
#include "tests/platform/audio/effects/effect_rendering.h"
#include "tests/support/signal.h"

// Every allocation of this program passes here; while counting is on, each one is counted.
namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

// Kept out of line, like the deletes below: once either side is inlined beside a new-expression,
// GCC takes the malloc/free inside for a mismatch with the other.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace tavrin::test {
namespace {

TEST(EveryEffect, AudioThreadCallsNeverAllocate) {
  std::vector<std::unique_ptr<audio::Effect>> chain;
  for (std::string_view kind : audio::EFFECT_KINDS) chain.push_back(make_prepared(kind));
  // The tone colour a colour bus runs.
  chain.push_back(std::make_unique<audio::FilterChainEffect>(
      audio::FilterChainDesign{2,
                               {{{audio::FilterShape::HIGH_PASS, 100.0, 0.7},
                                 {audio::FilterShape::PEAK, 200.0, 5.0, 6.0}}}}));
  chain.back()->prepare(44100.0f, BLOCK);
  Stereo block{white_noise(BLOCK, 0.5f, 1), white_noise(BLOCK, 0.5f, 2)};
  // The counter itself sees allocations.
  counting = true;
  { std::vector<int> probe(10); }
  counting = false;
  ASSERT_EQ(allocations.load(), 1);

  allocations = 0;
  counting = true;
  for (int round = 0; round < 200; ++round) {
    for (auto& effect : chain) {
      // Every parameter moves now and then, to its range's ends and back.
      if (round % 50 == 10) {
        for (int i = 0; i < static_cast<int>(effect->params().size()); ++i) {
          const audio::ParamInfo& p = effect->params()[static_cast<size_t>(i)];
          effect->set_param(i, round % 100 == 10 ? p.max : p.min);
        }
      }
      if (round == 150) effect->reset();
      effect->process(block.left.data(), block.right.data(), BLOCK);
    }
  }
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
}  // namespace tavrin::test
