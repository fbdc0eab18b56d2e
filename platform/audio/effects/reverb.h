#pragma once

#include <array>
#include <vector>

#include "platform/audio/effects/effect_base.h"

namespace tavrin::audio {

// Schroeder-Moorer reverb in the Freeverb structure: eight parallel low-pass-feedback combs
// into four series all-passes per channel, the right channel's lines a little longer.
class Reverb final : public EffectBase {
 public:
  enum Param { ROOM_SIZE, DAMPING, SPREAD, HI_PASS, DRY, WET };
  static constexpr int COMBS = 8;
  static constexpr int ALLPASSES = 4;
  Reverb();

 private:
  void allocate() override;
  void clear_state() override;
  void render(float* left, float* right, int frames) override;

  // Every line of a kind shares one power-of-two length and one write position, so a frame
  // costs one index update for all of them.
  std::vector<float> comb_lines_;     // [side][comb][comb_stride_]
  std::vector<float> allpass_lines_;  // [side][allpass][allpass_stride_]
  size_t comb_size_ = 0, allpass_size_ = 0;
  size_t comb_stride_ = 0, allpass_stride_ = 0;  // size plus a pad
  size_t position_ = 0;
  std::array<std::array<float, COMBS>, 2> store_{};  // comb low-pass states
  std::array<int, COMBS> comb_frames_{};
  std::array<int, ALLPASSES> allpass_frames_{};
  int spread_frames_max_ = 23;
  float hi_pass_x1_ = 0.0f, hi_pass_y1_ = 0.0f;
};

}  // namespace tavrin::audio
