#pragma once

#include <array>
#include <vector>

#include "platform/audio/dsp/wide_kernel.h"
#include "platform/audio/effects/effect_base.h"

namespace tavrin::audio {

// Schroeder-Moorer reverb in the Freeverb structure: eight parallel low-pass-feedback combs
// into four series all-passes per channel, the right channel's lines a little longer.
//
// Every line is longer than a chunk of frames, so a chunk runs stage by stage: each comb over
// the whole chunk (its damping recursion as a prefix sum, eight frames at a time), then each
// all-pass over the whole chunk.
class Reverb final : public EffectBase {
 public:
  enum Param { ROOM_SIZE, DAMPING, SPREAD, HI_PASS, DRY, WET, PARAM_COUNT };
  static constexpr int COMBS = 8;
  static constexpr int ALLPASSES = 4;
  Reverb();

 private:
  static constexpr int LANES = 2 * COMBS;  // [side][comb]
  static constexpr int MAX_CHUNK = 256;
  static constexpr size_t GROUP = 4;  // combs worked side by side

  void allocate() override;
  void clear_state() override;
  void render(float* left, float* right, int frames) override;
  TAVRIN_WIDE_KERNEL void render_block(float* left, float* right, int frames);

  // One ring per line, all of a kind of one power-of-two length and one write position. A comb
  // ring carries a copy of its first MAX_CHUNK frames past its end, so a chunk reads and writes
  // it as one contiguous run.
  std::vector<float> comb_lines_;     // [lane][comb_size_ + MAX_CHUNK]
  std::vector<float> allpass_lines_;  // [side][allpass][allpass_size_]
  size_t comb_size_ = 0, allpass_size_ = 0;
  size_t position_ = 0;
  int chunk_ = MAX_CHUNK;
  std::array<float, LANES> store_{};  // comb low-pass states
  std::array<int, COMBS> comb_frames_{};
  std::array<int, ALLPASSES> allpass_frames_{};
  int spread_frames_max_ = 23;
  float hi_pass_x1_ = 0.0f, hi_pass_y1_ = 0.0f;

  // Chunk scratch: the high-passed input, each side's sum.
  alignas(32) std::array<float, MAX_CHUNK> input_{};
  alignas(32) std::array<std::array<float, MAX_CHUNK>, 2> sums_{};
};

}  // namespace tavrin::audio
