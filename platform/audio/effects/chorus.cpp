#include "platform/audio/effects/chorus.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/effects/dsp_math.h"

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"voice_count", 1.0f, 4.0f, 2.0f},
    {"dry", 0.0f, 1.0f, 1.0f},
    {"wet", 0.0f, 1.0f, 0.5f},
};
}

Chorus::Chorus() : EffectBase("Chorus", PARAMS) {}

void Chorus::allocate() {
  float longest_ms = 0.0f;
  for (const Voice& v : VOICES) longest_ms = std::max(longest_ms, v.delay_ms + v.depth_ms);
  // A voice reads up to a chunk further back than its delay (the chunk is written first).
  line_.allocate(static_cast<int>(std::ceil(longest_ms * 1e-3f * sample_rate_)) + MAX_CHUNK + 4);
  lowpass_coefficient_ = one_pole_coefficient(VOICE_LOWPASS_HZ, sample_rate_);
}

void Chorus::clear_state() {
  line_.clear();
  lowpass_ = {};
  // Voices start a quarter cycle apart so they never move together.
  for (int v = 0; v < MAX_VOICES; ++v) {
    const float phase = static_cast<float>(v) * PI * 0.5f;
    lfo_sin_[static_cast<size_t>(v)] = std::sin(phase);
    lfo_cos_[static_cast<size_t>(v)] = std::cos(phase);
  }
}

void Chorus::update_voice_targets() {
  const int count = static_cast<int>(std::lround(param(VOICE_COUNT).target()));
  for (int v = 0; v < MAX_VOICES; ++v)
    voice_gain_[static_cast<size_t>(v)].set_target(v < count ? 1.0f : 0.0f);
}

void Chorus::on_snap() {
  for (Smoother& g : voice_gain_) g.set_ramp_frames(ramp_frames());
  update_voice_targets();
  for (Smoother& g : voice_gain_) g.snap();
}

void Chorus::render(float* left, float* right, int frames) {
  update_voice_targets();
  const float ms = 1e-3f * sample_rate_;
  // Every voice reads further back than a chunk, so a whole chunk is written to the line first
  // and then each voice runs over it on its own.
  const int chunk_limit = std::clamp(static_cast<int>(MIN_DELAY_MS * ms) - 2, 1, MAX_CHUNK);
  for (int start = 0; start < frames; start += chunk_limit) {
    const int n = std::min(chunk_limit, frames - start);
    float* l = left + start;
    float* r = right + start;
    for (int i = 0; i < n; ++i) line_.push(0.5f * (l[i] + r[i]));
    std::array<float, MAX_CHUNK> wet_left{}, wet_right{};
    for (size_t v = 0; v < VOICES.size(); ++v) {
      const Voice& voice = VOICES[v];
      const float w = 2.0f * PI * voice.rate_hz / sample_rate_;
      Smoother gain = voice_gain_[v];
      float sin_now = lfo_sin_[v], cos_now = lfo_cos_[v];
      if (!gain.ramping() && gain.value() == 0.0f) {
        // A silent voice keeps its oscillator turning, in one step.
        const float c = std::cos(w * static_cast<float>(n)),
                    s = std::sin(w * static_cast<float>(n));
        lfo_sin_[v] = sin_now * c + cos_now * s;
        lfo_cos_[v] = cos_now * c - sin_now * s;
        continue;
      }
      // The sine oscillator advances by rotation: no trigonometry per sample.
      const float rot_cos = std::cos(w), rot_sin = std::sin(w);
      const PanGains pan = constant_power_pan(voice.pan);
      const float base = voice.delay_ms * ms, depth = voice.depth_ms * ms;
      float z = lowpass_[v];
      for (int i = 0; i < n; ++i) {
        const float s = sin_now * rot_cos + cos_now * rot_sin;
        cos_now = cos_now * rot_cos - sin_now * rot_sin;
        sin_now = s;
        // Frame i of the chunk was written n - 1 - i frames before the newest one.
        const float tap = line_.read(base + depth * s + static_cast<float>(n - 1 - i));
        z = tap + (z - tap) * lowpass_coefficient_;
        const float out = gain.next() * z;
        wet_left[static_cast<size_t>(i)] += out * pan.left;
        wet_right[static_cast<size_t>(i)] += out * pan.right;
      }
      settle(z);
      lowpass_[v] = z;
      voice_gain_[v] = gain;
      lfo_sin_[v] = sin_now;
      lfo_cos_[v] = cos_now;
    }
    Smoother dry = param(DRY), wet = param(WET);
    for (int i = 0; i < n; ++i) {
      const float d = dry.next(), g = wet.next();
      l[i] = d * l[i] + g * wet_left[static_cast<size_t>(i)];
      r[i] = d * r[i] + g * wet_right[static_cast<size_t>(i)];
    }
    param(DRY) = dry;
    param(WET) = wet;
  }
  // Keep the oscillators on the unit circle despite rounding.
  for (size_t v = 0; v < VOICES.size(); ++v) {
    const float norm = 1.0f / std::sqrt(lfo_sin_[v] * lfo_sin_[v] + lfo_cos_[v] * lfo_cos_[v]);
    lfo_sin_[v] *= norm;
    lfo_cos_[v] *= norm;
  }
}

}  // namespace tavrin::audio
