#pragma once

#include <array>

#include "platform/audio/dsp/biquad.h"
#include "platform/audio/dsp/wide_kernel.h"
#include "platform/audio/effects/effect_base.h"

namespace tavrin::audio {

// Resonant low-pass with four slopes: 6 dB/oct one pole (bilinear), 12 dB one biquad, 18 dB
// biquad + pole, 24 dB two biquads. Without resonance each slope is a Butterworth response
// (-3 dB at the cutoff); resonance raises the Q of one section. Output times gain.
class ResonantLowpass final : public EffectBase {
 public:
  enum Param { CUTOFF_HZ, RESONANCE, GAIN, SLOPE, PARAM_COUNT };
  ResonantLowpass();

 private:
  float to_internal(int index, float value) const override;
  void clear_state() override;
  void on_snap() override;
  void render(float* left, float* right, int frames) override;
  TAVRIN_WIDE_KERNEL void render_block(float* left, float* right, int frames);

  // One slope's sections and their per-channel state.
  struct Stage {
    int slope = 0;
    bool has_pole = false;
    int biquads = 0;
    double pole_b = 0.0, pole_a = 0.0;  // y = b (x + x1) - a y1
    std::array<BiquadCoefficients, 2> coefficients{};
    std::array<std::array<BiquadState, 2>, 2> state{};  // [channel][section]
    std::array<double, 2> pole_x1{}, pole_y1{};
    double configured_cutoff = -1.0, configured_resonance = -1.0;
    void configure(int new_slope, double sample_rate, double cutoff, double resonance);
    void clear();
    void settle();
    float process(int channel, float x);
    // Frames [from, to) times gain, both channels at once, for a stage of slope SLOPE.
    template <int SLOPE>
    void run(float* left, float* right, const float* gain, int from, int to);
  };

  int target_slope() const;

  std::array<Stage, 2> stages_{};
  int active_ = 0;
  int fade_left_ = 0;  // frames left in a cross-fade from stages_[1 - active_] to stages_[active_]
};

}  // namespace tavrin::audio
