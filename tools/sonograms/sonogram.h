#pragma once

// A sound's spectrogram as a small picture: time left to right, frequency upwards on a
// logarithmic scale, level in colour over a fixed range under the loudest point.

#include <cstdint>
#include <span>
#include <vector>

namespace tavrin::tools {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

struct SpectrogramStyle {
  int width = 256, height = 128;
  double low_hz = 40.0, high_hz = 16000.0;
  double range_db = 90.0;  // black this far under the loudest point
};

Picture spectrogram(std::span<const float> x, const SpectrogramStyle& style = {});

}  // namespace tavrin::tools
