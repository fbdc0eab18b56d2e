#pragma once

// A mono ring buffer sized once in prepare(), read at fractional delays. Main thread sizes it,
// the audio thread writes and reads.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/audio/dsp/smoother.h"

namespace tavrin::audio {

// A ring that carries a copy of its first `mirror` frames past its end, so a run of up to
// `mirror` frames reads (and writes) contiguously from any position. After n <= mirror frames
// were written contiguously at `at`, this brings the copies in line.
inline void mirror_after_write(float* ring, size_t size, size_t mirror, size_t at, size_t n) {
  if (at + n > size) std::copy(ring + size, ring + at + n, ring);
  if (at < mirror) std::copy(ring + at, ring + std::min(at + n, mirror), ring + size + at);
}

class DelayLine {
 public:
  // The longest run read or written at once.
  static constexpr size_t MIRROR = 264;

  // Main thread: room for `max_delay_frames` of delay (plus interpolation slack).
  void allocate(int max_delay_frames) {
    size_t size = 1;
    while (size < static_cast<size_t>(max_delay_frames) + 4) size <<= 1;
    buffer_.assign(size + MIRROR, 0.0f);
    mask_ = size - 1;
    write_ = 0;
  }
  void clear() {
    std::fill(buffer_.begin(), buffer_.end(), 0.0f);
    write_ = 0;
  }
  void push(float x) { push_block(&x, 1); }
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

  void push_block(const float* x, int n) {
    for (int done = 0; done < n;) {
      const size_t piece = std::min(static_cast<size_t>(n - done), MIRROR);
      std::copy_n(x + done, piece, buffer_.data() + write_);
      mirror_after_write(buffer_.data(), mask_ + 1, MIRROR, write_, piece);
      write_ = (write_ + piece) & mask_;
      done += static_cast<int>(piece);
    }
  }
  // For the n (< MIRROR) frames pushed last, each read `delay` frames before itself: out[i] is
  // what read(delay + n - 1 - i) gives.
  void read_block(float delay, float* out, int n) const {
    delay = std::clamp(delay, 0.0f, static_cast<float>(mask_ - 2) - static_cast<float>(n));
    const int whole = static_cast<int>(delay);
    const float frac = delay - static_cast<float>(whole);
    // run[j] is the sample of frame j - 1 of the block, whole frames earlier.
    const float* run = buffer_.data() +
                       ((write_ - static_cast<size_t>(n) - static_cast<size_t>(whole) - 1) & mask_);
    for (int i = 0; i < n; ++i) {
      const float a = run[i + 1], b = run[i];
      out[i] = a + (b - a) * frac;
    }
  }
  // For reading several positions at once: the ring (with its mirrored run past the end), its
  // index mask, and the index the next push writes to.
  const float* data() const { return buffer_.data(); }
  size_t mask() const { return mask_; }
  size_t write_index() const { return write_; }

 private:
  std::vector<float> buffer_;
  size_t mask_ = 0;
  size_t write_ = 0;
};

// For the n frames of a block just pushed into `line`, each read at a gliding delay before
// itself: out[i] = line.read(delay_i + n - 1 - i).
inline void read_behind(const DelayLine& line, BlockSmoother& delay, float* out, int n) {
  if (!delay.ramping()) {
    // A steady delay reads one contiguous run.
    line.read_block(delay.value(), out, n);
    return;
  }
  for (int i = 0; i < n; ++i) out[i] = line.read(delay.next() + static_cast<float>(n - 1 - i));
}

}  // namespace tavrin::audio
