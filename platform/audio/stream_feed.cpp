/*
 * Copies 16-bit frames into a float ring with one stretch per channel: write() fills the space
 * room() allows and publishes it through written_, while the reader gives space back through
 * released_.
 */
#include "platform/audio/stream_feed.h"

#include <algorithm>

#include "platform/audio/dsp/pcm.h"

namespace tavrin::audio {

StreamFeed::StreamFeed(int channels, int64_t first, int64_t end)
    : channels_(channels == 1 ? 1 : 2),
      ring_(std::make_unique<float[]>(size_t(channels_) * size_t(CAPACITY))),
      written_(first),
      released_(first),
      end_(std::max(first, end)) {}

int64_t StreamFeed::room() const {
  // The acquire pairs with the store in release(), so the reader is done with a frame before its
  // place is overwritten.
  const int64_t held = written() - released_.load(std::memory_order_acquire);
  return std::min(CAPACITY - held, end_.load(std::memory_order_relaxed) - written());
}

void StreamFeed::write(std::span<const int16_t> interleaved) {
  const int64_t frames = std::min<int64_t>(int64_t(interleaved.size()) / channels_, room());
  int64_t at = written();
  for (int64_t i = 0; i < frames; ++i, ++at) {
    const size_t slot = size_t(at & (CAPACITY - 1));
    for (int c = 0; c < channels_; ++c)
      ring_[size_t(c) * size_t(CAPACITY) + slot] =
          pcm16_to_float(interleaved[size_t(i * channels_ + c)]);
  }
  // Stored after the samples, so a reader that sees the new count also sees them.
  written_.store(at, std::memory_order_release);
}

void StreamFeed::end_early() {
  end_.store(written(), std::memory_order_release);
}

const float* StreamFeed::at(int c, int64_t frame, int64_t* count) const {
  const int64_t slot = frame & (CAPACITY - 1);
  // This counts to the ring's end only; the reader must also stay below readable_end().
  if (count) *count = CAPACITY - slot;
  return ring_.get() + size_t(c < channels_ ? c : 0) * size_t(CAPACITY) + size_t(slot);
}

}  // namespace tavrin::audio
