#pragma once

// A fixed tone colour on a bus: one chain of filter sections, the same on both channels. It has
// no parameters: the chain is given when the effect is made, and a bus that carries only sounds
// of one colour gives them that colour with one chain however many voices play into it. Each
// frame goes through the sections as FilterChain runs them, both channels in one vector.

#include <array>

#include "platform/audio/dsp/filter_chain.h"
#include "platform/audio/dsp/simd.h"
#include "platform/audio/effect.h"

namespace tavrin::audio {

class FilterChainEffect final : public Effect {
 public:
  explicit FilterChainEffect(const FilterChainDesign& design) : design_(design) {}

  std::string_view kind() const override { return "FilterChain"; }
  std::span<const ParamInfo> params() const override { return {}; }
  void prepare(float sample_rate, int max_block_frames) override;
  void reset() override;
  void set_param(int, float) override {}
  void process(float* left, float* right, int frames) override;

 private:
  FilterChainDesign design_;
  int count_ = 0;
  std::array<SectionCoefficients, MAX_FILTER_SECTIONS> c_{};
  // Per section its two states, left and right in the first two lanes.
  std::array<simd::F4, 2 * MAX_FILTER_SECTIONS> z_{};
  bool at_rest_ = true;
};

}  // namespace tavrin::audio
