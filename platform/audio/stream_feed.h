#pragma once

// A sound played while it is read from its file, too long to be held in memory: the main thread
// keeps a ring of its frames filled ahead of the audio thread, which takes them from it. One
// writer, one reader, no lock; frames are counted from the start of the file.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

namespace tavrin::audio {

class StreamFeed {
 public:
  // Frames the ring holds: about three seconds, what a main thread held up elsewhere (a save, a
  // screen being built) has before the sound breaks.
  static constexpr int64_t CAPACITY = int64_t{1} << 17;

  // Main thread. A sound of `channels` (1 or 2) to be played from frame `first` to frame `end`.
  StreamFeed(int channels, int64_t first, int64_t end);
  StreamFeed(const StreamFeed&) = delete;
  StreamFeed& operator=(const StreamFeed&) = delete;

  int channels() const { return channels_; }

  // ---- writer (main thread) ----
  // Frames known so far end here.
  int64_t written() const { return written_.load(std::memory_order_relaxed); }
  // How many frames may be written now without overwriting any the reader still needs.
  int64_t room() const;
  // Interleaved 16-bit frames after those written, at most room() of them.
  void write(std::span<const int16_t> interleaved);
  // The file gave out early: the sound ends where it was written.
  void end_early();

  // ---- reader (audio thread) ----
  // The sound ends here.
  int64_t end() const { return end_.load(std::memory_order_acquire); }
  // Frames before this may be read (those at or past the last release).
  int64_t readable_end() const { return written_.load(std::memory_order_acquire); }
  // Channel c (the left one for a mono sound's right), from frame `frame`: at most `count`
  // frames lie one after another there before the ring wraps.
  const float* at(int c, int64_t frame, int64_t* count) const;
  // Frames before `frame` are no longer read: the writer may reuse their place.
  void release(int64_t frame) { released_.store(frame, std::memory_order_release); }
  // Frames the reader asked for before the writer had them (a gap in the sound).
  void count_starved(int64_t frames) {
    starved_.store(starved_.load(std::memory_order_relaxed) + uint64_t(frames),
                   std::memory_order_relaxed);
  }

  // Any thread: the gaps so far, in frames (for tests and measurements).
  uint64_t starved_frames() const { return starved_.load(std::memory_order_relaxed); }

 private:
  const int channels_;
  std::unique_ptr<float[]> ring_;  // channel c's frame f at [c * CAPACITY + f % CAPACITY]
  std::atomic<int64_t> written_;
  std::atomic<int64_t> released_;
  std::atomic<int64_t> end_;
  std::atomic<uint64_t> starved_{0};
};

}  // namespace tavrin::audio
