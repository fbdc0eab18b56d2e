#include "platform/audio/effects/chorus.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/audio/dsp/dsp_math.h"
#include "platform/audio/dsp/one_pole_scan.h"
#include "platform/audio/dsp/simd.h"

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"voice_count", 1.0f, 4.0f, 2.0f, ""},
    {"dry", 0.0f, 1.0f, 1.0f, ""},
    {"wet", 0.0f, 1.0f, 0.5f, ""},
};

// A voice's delay must move by less than a frame in eight frames, so that a block's eight
// reads come from one short run: depth * 2 pi * rate * 8 / 1000 < 1, in ms and Hz.
constexpr bool voices_move_slowly() {
  for (const auto& v : Chorus::voice_table())
    if (v.depth_ms * v.rate_hz * 2.0f * PI * 8.0f / 1000.0f >= 1.0f) return false;
  return true;
}
static_assert(voices_move_slowly());
}  // namespace

static_assert(std::size(PARAMS) == Chorus::PARAM_COUNT);

Chorus::Chorus() : EffectBase("Chorus", PARAMS) {
  static_assert(MAX_VOICES == 4);
  derive_smoothers(voice_gain_[0], voice_gain_[1], voice_gain_[2], voice_gain_[3]);
}

void Chorus::allocate() {
  float longest_ms = 0.0f;
  for (const Voice& v : VOICES) longest_ms = std::max(longest_ms, v.delay_ms + v.depth_ms);
  // A voice reads up to a chunk further back than its delay (the chunk is written first).
  line_.allocate(static_cast<int>(std::ceil(longest_ms * 1e-3f * sample_rate_)) + MAX_CHUNK + 4);
  lowpass_coefficient_ = one_pole_coefficient(VOICE_LOWPASS_HZ, sample_rate_);
  for (size_t v = 0; v < VOICES.size(); ++v) {
    const double w = 2.0 * static_cast<double>(PI) * VOICES[v].rate_hz / sample_rate_;
    Rotation& rot = rotation_[v];
    rot.cos1 = static_cast<float>(std::cos(w));
    rot.sin1 = static_cast<float>(std::sin(w));
    rot.cos8 = static_cast<float>(std::cos(8.0 * w));
    rot.sin8 = static_cast<float>(std::sin(8.0 * w));
    for (size_t j = 0; j < 8; ++j) {
      rot.cos_lane[j] = static_cast<float>(std::cos(static_cast<double>(j + 1) * w));
      rot.sin_lane[j] = static_cast<float>(std::sin(static_cast<double>(j + 1) * w));
    }
  }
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

void Chorus::update_derived() {
  const int count = static_cast<int>(std::lround(param(VOICE_COUNT).target()));
  for (int v = 0; v < MAX_VOICES; ++v)
    voice_gain_[static_cast<size_t>(v)].set_target(v < count ? 1.0f : 0.0f);
}

void Chorus::render(float* left, float* right, int frames) {
  render_block(left, right, frames);
}

TAVRIN_WIDE_KERNEL void Chorus::render_block(float* left, float* right, int frames) {
  using simd::F8;
  using simd::I8;
  update_derived();
  const float ms = 1e-3f * sample_rate_;
  // Every voice reads further back than a chunk, so a whole chunk is written to the line first
  // and then each voice runs over it on its own, eight frames at a time.
  const int chunk_limit = std::clamp(static_cast<int>(MIN_DELAY_MS * ms) - 2, 1, MAX_CHUNK);
  const F8 lane_index = {0, 1, 2, 3, 4, 5, 6, 7};
  const float lowpass = lowpass_coefficient_;
  float* mono = mono_.data();
  float* taps = taps_.data();
  float* wet_left = wet_left_.data();
  float* wet_right = wet_right_.data();
  for (int start = 0; start < frames; start += chunk_limit) {
    const int n = std::min(chunk_limit, frames - start);
    const int blocks = (n + 7) / 8;
    float* l = left + start;
    float* r = right + start;
    for (int i = 0; i < n; ++i) mono[i] = 0.5f * (l[i] + r[i]);
    line_.push_block(mono, n);
    std::fill_n(wet_left, n, 0.0f);
    std::fill_n(wet_right, n, 0.0f);
    const float* ring = line_.data();
    const int32_t mask = static_cast<int32_t>(line_.mask());
    const int32_t newest_index = static_cast<int32_t>((line_.write_index() - 1) & line_.mask());
    for (size_t v = 0; v < VOICES.size(); ++v) {
      const Voice& voice = VOICES[v];
      const Rotation& rot = rotation_[v];
      Smoother& gain = voice_gain_[v];
      const float gain_from = gain.value();
      const float gain_to = gain.advance(n);
      float sin_now = lfo_sin_[v], cos_now = lfo_cos_[v];
      auto turn = [&](float c, float s) {
        const float next_sin = sin_now * c + cos_now * s;
        cos_now = cos_now * c - sin_now * s;
        sin_now = next_sin;
      };
      if (gain_from == 0.0f && gain_to == 0.0f) {
        // A silent voice keeps its oscillator turning.
        for (int b = 0; b < n / 8; ++b) turn(rot.cos8, rot.sin8);
        for (int i = n & ~7; i < n; ++i) turn(rot.cos1, rot.sin1);
        lfo_sin_[v] = sin_now;
        lfo_cos_[v] = cos_now;
        continue;
      }
      const F8 cos_lane = simd::load<F8>(rot.cos_lane.data());
      const F8 sin_lane = simd::load<F8>(rot.sin_lane.data());
      const float base = voice.delay_ms * ms, depth = voice.depth_ms * ms;
      for (int b = 0; b < blocks; ++b) {
        const int i = 8 * b;
        // Frame i + j of the chunk has turned the oscillator j + 1 more steps, and was written
        // n - 1 - i - j frames before the newest one.
        const F8 s = sin_now * cos_lane + cos_now * sin_lane;
        const F8 position = base + depth * s + (static_cast<float>(n - 1 - i) - lane_index);
        const I8 whole = __builtin_convertvector(position, I8);
        const F8 frac = position - __builtin_convertvector(whole, F8);
        // Over eight frames the read point moves eight frames give or take one (the delay
        // changes far slower than that), so all sixteen samples lie in the sixteen that start
        // two before the first frame's older sample; the ring's mirrored end keeps those
        // contiguous.
        const float* run = ring + ((newest_index - whole[0] - 3) & mask);
        const I8 older = simd::vmin(simd::vmax(whole[0] + 2 - whole, I8{}), I8{} + 14);
        const F8 run_lo = simd::load<F8>(run), run_hi = simd::load<F8>(run + 8);
        const F8 c = simd::permute16(run_lo, run_hi, older);
        const F8 a = simd::permute16(run_lo, run_hi, older + 1);
        simd::store(taps + i, (a + (c - a) * frac) * (1.0f - lowpass));
        if (i + 8 <= n) turn(rot.cos8, rot.sin8);
      }
      for (int i = n & ~7; i < n; ++i) turn(rot.cos1, rot.sin1);
      lfo_sin_[v] = sin_now;
      lfo_cos_[v] = cos_now;
      // The voice low-pass z = tap + (z - tap) a.
      float z = one_pole_scan(taps, n, lowpass, lowpass_[v]);
      settle(z);
      lowpass_[v] = z;
      // The voice's gain glides across the chunk.
      const PanGains pan = constant_power_pan(voice.pan);
      const float step = (gain_to - gain_from) / static_cast<float>(n);
      for (int b = 0; b < blocks; ++b) {
        const int i = 8 * b;
        const F8 g = gain_from + step * (static_cast<float>(i + 1) + lane_index);
        const F8 out = simd::load<F8>(taps + i) * g;
        simd::store(wet_left + i, simd::load<F8>(wet_left + i) + out * pan.left);
        simd::store(wet_right + i, simd::load<F8>(wet_right + i) + out * pan.right);
      }
    }
    BlockSmoother dry(param(DRY)), wet(param(WET));
    float* dry_gain = mono;
    float* wet_gain = taps;
    dry.fill(dry_gain, n);
    wet.fill(wet_gain, n);
    for (int i = 0; i < n; ++i) {
      l[i] = dry_gain[i] * l[i] + wet_gain[i] * wet_left[i];
      r[i] = dry_gain[i] * r[i] + wet_gain[i] * wet_right[i];
    }
  }
  // Keep the oscillators on the unit circle despite rounding.
  for (size_t v = 0; v < VOICES.size(); ++v) {
    const float norm = 1.0f / std::sqrt(lfo_sin_[v] * lfo_sin_[v] + lfo_cos_[v] * lfo_cos_[v]);
    lfo_sin_[v] *= norm;
    lfo_cos_[v] *= norm;
  }
}

}  // namespace tavrin::audio
