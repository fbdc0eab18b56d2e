#include "platform/audio/engine/capture_effect.h"

#include <algorithm>

#include "platform/audio/audio_limits.h"
#include "platform/audio/dsp/pcm.h"

namespace tavrin::audio {
namespace {
constexpr int FRAME_BITS = 43;
constexpr uint64_t FRAME_MASK = (uint64_t(1) << FRAME_BITS) - 1;
constexpr uint32_t GENERATION_MASK = (1u << 20) - 1;

// Generations count up and wrap; "newer" is within half the range ahead.
bool is_newer(uint32_t generation, uint32_t than) {
  uint32_t ahead = (generation - than) & GENERATION_MASK;
  return ahead != 0 && ahead < (GENERATION_MASK >> 1);
}
}  // namespace

CaptureEffect::CaptureEffect() : free_chunks_(256) {}

void CaptureEffect::publish(bool at_limit) {
  uint64_t packed = (uint64_t(generation_ & GENERATION_MASK) << (FRAME_BITS + 1)) |
                    (uint64_t(at_limit) << FRAME_BITS) | (frames_ & FRAME_MASK);
  progress_.store(packed, std::memory_order_release);
}

CaptureEffect::Progress CaptureEffect::progress() const {
  uint64_t packed = progress_.load(std::memory_order_acquire);
  return {uint32_t(packed >> (FRAME_BITS + 1)), packed & FRAME_MASK,
          ((packed >> FRAME_BITS) & 1) != 0};
}

void CaptureEffect::switch_capture(bool on, uint32_t generation, uint64_t frame_limit) {
  generation = generation & GENERATION_MASK;
  if (on) {
    active_ = true;
    generation_ = generation;
    frames_ = 0;
    owed_ = 0;
    limit_ = frame_limit;
    chunk_ = nullptr;
    chunk_used_ = 0;
    // A chunk met early is this capture's first; one of a later capture stays kept.
    if (next_.frames && !is_newer(next_.generation, generation)) {
      if (next_.generation == generation) chunk_ = next_.frames;
      next_ = {};
    }
    publish(false);
  } else if (generation == generation_) {
    active_ = false;
  }
}

void CaptureEffect::process(float* left, float* right, int frames) {
  if (!active_) return;
  int i = 0;
  bool at_limit = false;
  while (i < frames || owed_ > 0) {
    if (frames_ >= limit_) {
      active_ = false;
      at_limit = true;
      break;
    }
    if (!chunk_ || chunk_used_ == CAPTURE_CHUNK_FRAMES) {
      chunk_ = nullptr;
      Chunk next;
      while (!next_.frames && free_chunks_.try_pop(next)) {
        if (next.generation == generation_) {
          chunk_ = next.frames;
          chunk_used_ = 0;
          break;
        }
        if (is_newer(next.generation, generation_)) next_ = next;  // older ones are stale
      }
      if (next_.frames) {  // a newer capture has begun: this one is past its end
        active_ = false;
        break;
      }
      if (!chunk_) {
        // The main thread fell behind: the rest of this block is lost, and owed as silence
        // once memory comes, so that the take keeps the length of the time it ran.
        dropped_.fetch_add(uint64_t(frames - i), std::memory_order_relaxed);
        owed_ += uint64_t(frames - i);
        break;
      }
    }
    const uint64_t room_limit = limit_ - frames_;
    int16_t* out = chunk_ + size_t(chunk_used_) * 2;
    int n;
    if (owed_ > 0) {
      n = int(
          std::min<uint64_t>({owed_, uint64_t(CAPTURE_CHUNK_FRAMES - chunk_used_), room_limit}));
      std::fill(out, out + size_t(n) * 2, int16_t(0));
      owed_ -= uint64_t(n);
    } else {
      n = frames - i;
      if (n > CAPTURE_CHUNK_FRAMES - chunk_used_) n = CAPTURE_CHUNK_FRAMES - chunk_used_;
      if (uint64_t(n) > room_limit) n = int(room_limit);
      for (int k = 0; k < n; ++k) {
        out[2 * k] = float_to_pcm16(left[i + k]);
        out[2 * k + 1] = float_to_pcm16(right[i + k]);
      }
      i += n;
    }
    chunk_used_ += n;
    frames_ += uint64_t(n);
  }
  publish(at_limit);
}

}  // namespace tavrin::audio
