#pragma once

// A mono ring buffer sized once in prepare(), read at fractional delays. Main thread sizes it,
// the audio thread writes and reads.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace tavrin::audio {

class DelayLine {
 public:
  // Main thread: room for `max_delay_frames` of delay (plus interpolation slack).
  void allocate(int max_delay_frames) {
    size_t size = 1;
    while (size < static_cast<size_t>(max_delay_frames) + 4) size <<= 1;
    buffer_.assign(size, 0.0f);
    mask_ = size - 1;
    write_ = 0;
  }
  void clear() {
    std::fill(buffer_.begin(), buffer_.end(), 0.0f);
    write_ = 0;
  }
  void push(float x) {
    buffer_[write_] = x;
    write_ = (write_ + 1) & mask_;
  }
  // The sample written `delay` frames before the newest one (delay 0 = newest), linearly
  // interpolated; delay is clamped to the buffer.
  float read(float delay) const {
    delay = std::clamp(delay, 0.0f, static_cast<float>(mask_ - 2));
    const int whole = static_cast<int>(delay);
    const float frac = delay - static_cast<float>(whole);
    const float a = at(whole);
    const float b = at(whole + 1);
    return a + (b - a) * frac;
  }
  float at(int delay) const { return buffer_[(write_ - 1 - static_cast<size_t>(delay)) & mask_]; }
  int capacity() const { return static_cast<int>(mask_) - 2; }

 private:
  std::vector<float> buffer_;
  size_t mask_ = 0;
  size_t write_ = 0;
};

}  // namespace tavrin::audio
