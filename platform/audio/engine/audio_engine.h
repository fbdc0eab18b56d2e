#pragma once

// The whole of the audio thread's work: at the start of each block it applies the commands
// waiting on the queue, then renders the graph; afterwards it tells the main thread which
// commands it no longer depends on, so what they replaced may be freed.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/audio_command.h"
#include "platform/audio/engine/audio_graph.h"
#include "platform/audio/spsc_queue.h"

namespace tavrin::audio {

class AudioEngine {
 public:
  // Room for several frames of the largest bursts (a bus reset re-binds about 900 players).
  static constexpr size_t QUEUE_SIZE = 1 << 16;

  // Main thread, before any audio runs: sizes everything.
  AudioEngine() = default;

  // Main thread: all of `commands` or none, published together so they land in one block.
  bool try_send(std::span<const Command> commands) { return queue_.try_push_all(commands); }

  // Any thread: how many commands (counted from 1 in the order sent) the audio thread has
  // applied and no longer reads, fades included.
  uint64_t released_commands() const { return released_.load(std::memory_order_acquire); }
  // Any thread: frames rendered so far (the audio clock).
  uint64_t rendered_frames() const { return rendered_.load(std::memory_order_relaxed); }
  // Any thread: what the audio thread reports about one player slot.
  const SlotReport& report(int slot) const { return graph_.report(slot); }

  // Audio thread: mixes `frames` frames (any count, split into blocks) into an interleaved
  // stereo buffer, overwriting it.
  void render(float* interleaved_stereo, int frames);

 private:
  AudioGraph graph_;
  SpscQueue<Command> queue_{QUEUE_SIZE};
  uint64_t applied_ = 0;  // audio thread only
  std::atomic<uint64_t> released_{0};
  std::atomic<uint64_t> rendered_{0};
};

}  // namespace tavrin::audio
