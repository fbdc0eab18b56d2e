#include "platform/audio/effects/phaser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/effects/dsp_math.h"

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"range_min_hz", 10.0f, 10000.0f, 440.0f},
    {"range_max_hz", 10.0f, 10000.0f, 1600.0f},
    {"rate_hz", 0.01f, 20.0f, 0.5f},
    {"feedback", 0.1f, 0.9f, 0.7f},
    {"depth", 0.1f, 4.0f, 1.0f},
};
}

Phaser::Phaser() : EffectBase("Phaser", PARAMS) {}

void Phaser::clear_state() {
  channels_ = {};
  // The sweep starts at its lower end.
  lfo_phase_ = -0.5f * PI;
}

void Phaser::render(float* left, float* right, int frames) {
  float* io[2] = {left, right};
  for (int start = 0; start < frames; start += SUB_BLOCK) {
    const int n = std::min(SUB_BLOCK, frames - start);
    const float lo = param(RANGE_MIN_HZ).advance(n);
    const float hi = param(RANGE_MAX_HZ).advance(n);
    const float rate = param(RATE_HZ).advance(n);
    const float lfo = 0.5f + 0.5f * std::sin(lfo_phase_);
    lfo_phase_ += 2.0f * PI * rate * static_cast<float>(n) / sample_rate_;
    if (lfo_phase_ > PI) lfo_phase_ -= 2.0f * PI;
    // Even in octaves: lo * (hi / lo)^lfo.
    const float sweep_hz = lo * std::exp2(lfo * std::log2(hi / lo));
    const float d = std::tan(PI * std::min(sweep_hz, 0.45f * sample_rate_) / sample_rate_);
    const float c = (d - 1.0f) / (d + 1.0f);
    // Depth and feedback glide per frame (both channels see the same values).
    std::array<float, SUB_BLOCK> feedback{}, depth{};
    for (int i = 0; i < n; ++i) {
      feedback[static_cast<size_t>(i)] = param(FEEDBACK).next();
      depth[static_cast<size_t>(i)] = param(DEPTH).next();
    }
    // Both channels in one pass: their all-pass chains are independent, so the processor works
    // on them side by side.
    Channel& l = channels_[0];
    Channel& r = channels_[1];
    float* xl = io[0] + start;
    float* xr = io[1] + start;
    for (int i = 0; i < n; ++i) {
      const float fb = feedback[static_cast<size_t>(i)];
      const float dp = depth[static_cast<size_t>(i)];
      float ul = xl[i] + fb * l.last;
      float ur = xr[i] + fb * r.last;
      for (size_t k = 0; k < STAGES; ++k) {
        // (c + z^-1) / (1 + c z^-1)
        const float yl = c * ul + l.state[k];
        const float yr = c * ur + r.state[k];
        l.state[k] = ul - c * yl;
        r.state[k] = ur - c * yr;
        ul = yl;
        ur = yr;
      }
      l.last = ul;
      r.last = ur;
      const float scale = 1.0f / (1.0f + dp);
      xl[i] = (xl[i] + dp * ul) * scale;
      xr[i] = (xr[i] + dp * ur) * scale;
    }
  }
  for (Channel& ch : channels_) {
    for (float& s : ch.state) settle(s);
    settle(ch.last);
  }
}

}  // namespace tavrin::audio
