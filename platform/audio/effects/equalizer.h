#pragma once

#include <array>

#include "platform/audio/dsp/biquad.h"
#include "platform/audio/dsp/wide_kernel.h"
#include "platform/audio/effects/effect_base.h"

namespace tavrin::audio {

// Six RBJ peaking sections in series at 32, 100, 320, 1000, 3200 and 10000 Hz. A band at 0 dB
// is an exact identity; a flat equaliser leaves the sound bit for bit unchanged.
class Equalizer final : public EffectBase {
 public:
  static constexpr int BAND_COUNT = 6;
  static constexpr std::array<float, BAND_COUNT> BAND_HZ = {32.0f,   100.0f,  320.0f,
                                                            1000.0f, 3200.0f, 10000.0f};
  // 1.66 octaves between bands: this bandwidth makes neighbouring bands sum smoothly.
  static constexpr double BAND_Q = 0.82;
  Equalizer();

  // One band's section and its state per channel.
  struct Band {
    BiquadCoefficients coefficients;
    BiquadState left, right;
    float coefficients_db = 0.0f;
  };

 private:
  void clear_state() override;
  void on_snap() override;
  void render(float* left, float* right, int frames) override;
  TAVRIN_WIDE_KERNEL void render_block(float* left, float* right, int frames);
  void update_band(int band, float gain_db);

  std::array<Band, BAND_COUNT> bands_{};
};

}  // namespace tavrin::audio
