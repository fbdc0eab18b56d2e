#pragma once

// The mixer benches' test sound: plucked-string-like, a decaying sum of harmonics, 8 s long.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_limits.h"
#include "platform/audio/stream.h"

namespace tavrin::bench {

inline audio::StreamPtr string_sound(double f0, int channels) {
  const int frames = audio::SAMPLE_RATE * 8;
  std::vector<int16_t> samples(size_t(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    double t = double(i) / audio::SAMPLE_RATE, v = 0.0;
    for (int h = 1; h <= 8; ++h) v += std::sin(2 * M_PI * f0 * h * t) * std::exp(-t * h * 0.7) / h;
    for (int c = 0; c < channels; ++c) samples[size_t(i) * channels + c] = int16_t(v * 6000.0);
  }
  return std::make_shared<const audio::Stream>(samples, channels);
}

}  // namespace tavrin::bench
