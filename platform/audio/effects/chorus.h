#pragma once

#include <array>

#include "platform/audio/dsp/delay_line.h"
#include "platform/audio/dsp/wide_kernel.h"
#include "platform/audio/effects/effect_base.h"

namespace tavrin::audio {

// Up to four voices, each the mono input read from a delay line at D + d sin(2 pi r t),
// darkened by a one-pole low-pass and panned; out = dry x + wet sum(voice * pan).
class Chorus final : public EffectBase {
 public:
  enum Param { VOICE_COUNT, DRY, WET, PARAM_COUNT };
  static constexpr int MAX_VOICES = 4;
  Chorus();

  struct Voice {
    float delay_ms;
    float rate_hz;
    float depth_ms;
    float pan;
  };
  static constexpr auto voice_table() { return VOICES; }

 private:
  void allocate() override;
  void clear_state() override;
  void update_derived() override;
  void render(float* left, float* right, int frames) override;
  TAVRIN_WIDE_KERNEL void render_block(float* left, float* right, int frames);

  static constexpr std::array<Voice, MAX_VOICES> VOICES = {{
      {15.0f, 0.8f, 2.0f, -0.5f},
      {20.0f, 1.2f, 3.0f, 0.5f},
      {12.0f, 1.0f, 0.0f, 0.0f},
      {12.0f, 1.0f, 0.0f, 0.0f},
  }};
  static constexpr float VOICE_LOWPASS_HZ = 8000.0f;
  static constexpr float MIN_DELAY_MS = 10.0f;  // no voice reads closer than this
  static constexpr int MAX_CHUNK = 256;

  // A voice's oscillator turned by one frame, by eight, and by 1..8 frames for the lanes of a
  // block of eight.
  struct Rotation {
    float cos1, sin1, cos8, sin8;
    std::array<float, 8> cos_lane, sin_lane;
  };

  DelayLine line_;
  std::array<Smoother, MAX_VOICES> voice_gain_;
  std::array<float, MAX_VOICES> lfo_sin_{}, lfo_cos_{}, lowpass_{};
  std::array<Rotation, MAX_VOICES> rotation_{};
  float lowpass_coefficient_ = 0.0f;

  // Chunk scratch (eight floats of slack for the last block of eight).
  alignas(32) std::array<float, MAX_CHUNK + 8> mono_{}, taps_{}, wet_left_{}, wet_right_{};
};

}  // namespace tavrin::audio
