#pragma once

// The audio side of a Capture: an effect that passes its input unchanged and, while recording,
// writes it as 16-bit stereo into chunks the main thread handed over in advance. Frames that find
// no chunk (the main thread stalled longer than the chunks it handed ahead) are lost, and written
// as silence once chunks come again: a capture holds as many frames as passed while it ran.

#include <atomic>
#include <cstdint>

#include "platform/audio/effect.h"
#include "platform/audio/spsc_queue.h"

namespace tavrin::audio {

class CaptureEffect final : public Effect {
 public:
  struct Chunk {
    int16_t* frames = nullptr;  // CAPTURE_CHUNK_FRAMES stereo frames
    uint32_t generation = 0;
  };

  CaptureEffect();  // main thread, by the mixer

  std::string_view kind() const override { return "Capture"; }
  std::span<const ParamInfo> params() const override { return {}; }
  void prepare(float, int) override {}
  void reset() override {}  // switching the tap on again does not end a capture
  void set_param(int, float) override {}
  void process(float* left, float* right, int frames) override;

  // Audio thread, from the mixer's command: starts (on) or ends capture `generation`.
  void switch_capture(bool on, uint32_t generation, uint64_t frame_limit);

  // Main thread: chunks for the writer, in order. False when the queue is full.
  bool give_chunk(Chunk chunk) { return free_chunks_.try_push(chunk); }

  // Any thread: progress of a capture, published by the audio thread after each block.
  struct Progress {
    uint32_t generation;
    uint64_t frames;
    bool stopped_at_limit;
  };
  Progress progress() const;
  // Frames whose sound was lost (written as silence since, or still to be).
  uint64_t dropped_frames() const { return dropped_.load(std::memory_order_relaxed); }

 private:
  void publish(bool at_limit);

  SpscQueue<Chunk> free_chunks_;
  // Audio thread only.
  bool active_ = false;
  uint32_t generation_ = 0;
  uint64_t frames_ = 0;
  uint64_t limit_ = 0;
  uint64_t owed_ = 0;  // frames lost for want of a chunk, still to be written as silence
  int16_t* chunk_ = nullptr;
  int chunk_used_ = 0;
  // A chunk of a capture the main thread has already started, met while the ending one still
  // writes: kept for it instead of thrown away.
  Chunk next_{};
  // generation (20 bits) | at-limit flag (1 bit) | frames (43 bits)
  std::atomic<uint64_t> progress_{0};
  std::atomic<uint64_t> dropped_{0};
};

}  // namespace tavrin::audio
