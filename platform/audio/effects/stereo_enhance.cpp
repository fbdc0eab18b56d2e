/*
 * Works through the buffers in chunks of at most 256 frames, splitting each into mid and scaled
 * side, feeding two delay lines and rebuilding left and right in place. The left channel's own
 * signal is not delayed; the right signal and the surround share one smoothed time.
 */
#include "platform/audio/effects/stereo_enhance.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/audio/dsp/simd.h"

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"pan_pull_out", 0.0f, 4.0f, 1.0f, ""},
    {"time_pull_out_ms", 0.0f, StereoEnhance::MAX_TIME_MS, 0.0f, "ms"},
    {"surround", 0.0f, 1.0f, 0.0f, ""},
};
}

static_assert(std::size(PARAMS) == StereoEnhance::PARAM_COUNT);

StereoEnhance::StereoEnhance() : EffectBase("StereoEnhance", PARAMS) {}

// The time parameter is kept in frames, so 50 ms at 48 kHz becomes 2400; the others pass through
// unchanged.
float StereoEnhance::to_internal(int index, float value) const {
  return index == TIME_PULL_OUT_MS
             ? static_cast<float>(static_cast<double>(value) * sample_rate_ / 1000.0)
             : value;
}

void StereoEnhance::allocate() {
  const int frames = static_cast<int>(std::ceil(MAX_TIME_MS * 1e-3f * sample_rate_)) + 2;
  right_line_.allocate(frames);
  mid_line_.allocate(frames);
}

void StereoEnhance::clear_state() {
  right_line_.clear();
  mid_line_.clear();
}

void StereoEnhance::render(float* left, float* right, int frames) {
  render_block(left, right, frames);
}

TAVRIN_WIDE_KERNEL void StereoEnhance::render_block(float* left, float* right, int frames) {
  BlockSmoother width(param(PAN_PULL_OUT));
  BlockSmoother time(param(TIME_PULL_OUT_MS));
  BlockSmoother surround(param(SURROUND));
  float* mid = mid_.data();
  float* side = side_.data();
  float* delayed_right = right_.data();
  float* around = around_.data();
  float* gain = gain_.data();
  for (int start = 0; start < frames; start += MAX_CHUNK) {
    const int n = std::min(MAX_CHUNK, frames - start);
    float* l = left + start;
    float* r = right + start;
    width.fill(gain, n);
    // With l = 0.8, r = 0.2 and a gain of 2, mid is 0.5 and side 0.6, giving 1.1 left and -0.1
    // right; a gain of 1 returns the input.
    for (int i = 0; i < n; ++i) {
      mid[i] = 0.5f * (l[i] + r[i]);
      side[i] = 0.5f * (l[i] - r[i]) * gain[i];
      delayed_right[i] = mid[i] - side[i];
    }
    mid_line_.push_block(mid, n);
    right_line_.push_block(delayed_right, n);
    // With no time pull-out the right side is read right where it was written.
    const bool undelayed = !time.ramping() && time.value() == 0.0f;
    // A ramp may pass through zero, so only a settled zero skips the read. The mid line is fed
    // either way and has its past ready when surround comes on.
    const bool no_surround = !surround.ramping() && surround.value() == 0.0f;
    if (no_surround) {
      std::fill_n(around, n, 0.0f);
    } else {
      // The mid read steps a copy of the time smoother, leaving `time` at the chunk's start for
      // the right side to follow the same ramp.
      Smoother replay = time.now();
      BlockSmoother mid_time(replay);
      read_behind(mid_line_, mid_time, around, n);
      // The width gains in this scratch array are already used up, so it can be refilled.
      surround.fill(gain, n);
      for (int i = 0; i < n; ++i) around[i] *= gain[i];
    }
    if (!undelayed) read_behind(right_line_, time, delayed_right, n);
    for (int i = 0; i < n; ++i) {
      l[i] = mid[i] + side[i] + around[i];
      r[i] = delayed_right[i] - around[i];
    }
  }
}

}  // namespace tavrin::audio
