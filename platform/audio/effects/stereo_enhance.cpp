#include "platform/audio/effects/stereo_enhance.h"

#include <cmath>

namespace tavrin::audio {

namespace {
constexpr ParamInfo PARAMS[] = {
    {"pan_pull_out", 0.0f, 4.0f, 1.0f},
    {"time_pull_out_ms", 0.0f, StereoEnhance::MAX_TIME_MS, 0.0f},
    {"surround", 0.0f, 1.0f, 0.0f},
};
}

StereoEnhance::StereoEnhance() : EffectBase("StereoEnhance", PARAMS) {}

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
  BlockSmoother width(param(PAN_PULL_OUT));
  BlockSmoother time(param(TIME_PULL_OUT_MS));
  BlockSmoother surround(param(SURROUND));
  for (int i = 0; i < frames; ++i) {
    const float mid = 0.5f * (left[i] + right[i]);
    const float side = 0.5f * (left[i] - right[i]) * width.next();
    const float t = time.next();
    mid_line_.push(mid);
    right_line_.push(mid - side);
    const float around = surround.next() * mid_line_.read(t);
    left[i] = mid + side + around;
    right[i] = right_line_.read(t) - around;
  }
}

}  // namespace tavrin::audio
