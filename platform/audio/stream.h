#pragma once

// Decoded sounds. A Stream never changes once made, so players and the audio thread share it
// without locks; reloading a sample only rebinds a player to another (or the same) stream.

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

namespace tavrin::audio {

// Playback needs this many zero frames before and after the samples of every level, so the
// interpolator reads whole kernels without bounds checks.
constexpr int STREAM_PAD_FRAMES = 64;
// Octave-down copies kept for fast playback (level L is the sound at 44 100 / 2^L Hz).
constexpr int STREAM_MAX_LEVELS = 6;

// Memory for samples, not cleared when it is made: whoever makes a level writes every value once,
// which spares a pass over megabytes of fresh memory.
template <class T>
struct UnclearedAllocator : std::allocator<T> {
  UnclearedAllocator() = default;
  template <class U>
  UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// One resolution of a stream: planar 16-bit channels, each with STREAM_PAD_FRAMES zeros on both
// sides. channel(c)[0] is the first real frame. Level 0 holds the file's samples as they are; the
// octave-down copies are rounded to the same 16 bits, which keeps a sound's memory at half of
// what floats would take. A value v plays as v * STREAM_SAMPLE_SCALE (-1..1).
struct StreamLevel {
  int64_t frames = 0;
  int channels = 0;
  std::vector<int16_t, UnclearedAllocator<int16_t>>
      data;  // channels * (frames + 2 * STREAM_PAD_FRAMES)

  const int16_t* channel(int c) const {
    return data.data() + size_t(c) * size_t(frames + 2 * STREAM_PAD_FRAMES) + STREAM_PAD_FRAMES;
  }
};
// A power of two, so scaling a sum of samples by it is exact.
constexpr float STREAM_SAMPLE_SCALE = 1.0f / 32768.0f;

class Stream {
 public:
  // Any thread. Interleaved 16-bit frames, mono (1) or stereo (2), 44 100 Hz.
  Stream(std::span<const int16_t> interleaved, int channels, std::filesystem::path path = {});
  // Any thread. The same as little-endian bytes, as a WAV file holds them (a trailing partial
  // frame is dropped).
  struct Pcm16Bytes {
    std::span<const uint8_t> bytes;
  };
  Stream(Pcm16Bytes interleaved, int channels, std::filesystem::path path = {});
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // Any thread.
  int channels() const { return levels_[0].load()->channels; }
  int64_t frames() const { return levels_[0].load()->frames; }
  double seconds() const;
  const std::filesystem::path& path() const { return path_; }
  // Any thread: sample `frame` of channel `c` as float (-1..1), for tests and tools.
  float sample(int c, int64_t frame) const {
    return float(levels_[0].load()->channel(c)[frame]) * STREAM_SAMPLE_SCALE;
  }

  // Main thread or the level builder: makes sure the octave-down copies for pitch scales up to
  // `pitch_scale` exist. The sound itself never changes; these are a cache built before the audio
  // thread needs them, the same bytes whichever thread builds them. Once `stop` reads true the
  // copy being made is dropped unfinished and the rest are left for later.
  void ensure_levels_for(double pitch_scale, const std::atomic<bool>* stop = nullptr) const;
  // Audio thread (or any): level L, or null when it has not been built.
  const StreamLevel* level(int l) const {
    return l >= 0 && l < STREAM_MAX_LEVELS ? levels_[l].load(std::memory_order_acquire) : nullptr;
  }

  ~Stream();

 private:
  std::filesystem::path path_;
  mutable std::array<std::atomic<const StreamLevel*>, STREAM_MAX_LEVELS> levels_{};
  mutable std::mutex build_mutex_;  // builders only; the audio thread reads levels_ alone
};

using StreamPtr = std::shared_ptr<const Stream>;

}  // namespace tavrin::audio
