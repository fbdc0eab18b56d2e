/*
 * Shared helpers for the effect tests: an effect is built through the factory, prepared at 44.1
 * kHz, given its settings in the order listed, and then run over a stereo signal. The effect keeps
 * its state from one render to the next, so consecutive renders continue a single stream.
 */
#pragma once

// Driving an effect the way the mixer does: prepared, configured by parameter name, then fed
// in 256-frame blocks.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/effects/effect_factory.h"

namespace tavrin::test {

inline constexpr int BLOCK = 256;

struct Stereo {
  std::vector<float> left, right;
};

using Settings = std::vector<std::pair<std::string_view, float>>;

inline void set(audio::Effect& effect, std::string_view name, float value) {
  const int index = audio::param_index(effect, name);
  ASSERT_GE(index, 0) << effect.kind() << " has no parameter " << name;
  effect.set_param(index, value);
}

inline std::unique_ptr<audio::Effect> make_prepared(std::string_view kind,
                                                    const Settings& settings = {}) {
  auto effect = audio::make_effect(kind);
  EXPECT_TRUE(effect) << kind;
  // EXPECT_TRUE does not stop the function, so an unknown kind is handed back as null.
  if (!effect) return effect;
  effect->prepare(44100.0f, BLOCK);
  for (const auto& [name, value] : settings) set(*effect, name, value);
  return effect;
}

inline Stereo render(audio::Effect& effect, Stereo in, int block = BLOCK) {
  const int frames = static_cast<int>(in.left.size());
  for (int start = 0; start < frames; start += block) {
    // The last block may be short: 44100 frames make 172 full blocks and one of 68.
    const int n = std::min(block, frames - start);
    effect.process(in.left.data() + start, in.right.data() + start, n);
  }
  return in;
}

inline Stereo mono(const std::vector<float>& x) {
  return {x, x};
}

}  // namespace tavrin::test
