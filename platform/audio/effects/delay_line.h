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

  // n frames at once (n no longer than the line).
  void push_block(const float* x, int n) {
    const size_t first = std::min(static_cast<size_t>(n), buffer_.size() - write_);
    std::copy_n(x, first, buffer_.data() + write_);
    std::copy_n(x + first, static_cast<size_t>(n) - first, buffer_.data());
    write_ = (write_ + static_cast<size_t>(n)) & mask_;
  }
  // For the n frames pushed last, each read `delay` frames before itself: out[i] is what
  // read(delay + n - 1 - i) gives. `scratch` holds n + 1 floats.
  void read_block(float delay, float* out, float* scratch, int n) const {
    delay = std::clamp(delay, 0.0f, static_cast<float>(mask_ - 2) - static_cast<float>(n));
    const int whole = static_cast<int>(delay);
    const float frac = delay - static_cast<float>(whole);
    // scratch[j] is the sample of frame j - 1 of the block, whole frames earlier.
    const size_t from = (write_ - static_cast<size_t>(n) - static_cast<size_t>(whole) - 1) & mask_;
    const size_t count = static_cast<size_t>(n) + 1;
    const size_t first = std::min(count, buffer_.size() - from);
    std::copy_n(buffer_.data() + from, first, scratch);
    std::copy_n(buffer_.data(), count - first, scratch + first);
    for (int i = 0; i < n; ++i) {
      const float a = scratch[i + 1], b = scratch[i];
      out[i] = a + (b - a) * frac;
    }
  }
  // For reading several positions at once: the ring, its index mask, and the index the next
  // push writes to.
  const float* data() const { return buffer_.data(); }
  size_t mask() const { return mask_; }
  size_t write_index() const { return write_; }

 private:
  std::vector<float> buffer_;
  size_t mask_ = 0;
  size_t write_ = 0;
};

}  // namespace tavrin::audio
