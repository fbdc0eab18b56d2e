#pragma once

// The loop as the layers it was played in. The first loop sets the cycle: what the looper plays
// of it, from LOOP_FROM to its length less the transition time. A take recorded over the loop
// starts with the loop's cycle (the looper starts again with the take) and becomes a layer of
// whole cycles: cut at the cycle it ran just past, else padded with silence to the next. The loop
// file is the mix of every layer, each repeated to the longest, sample for sample; the layers
// are kept beside it ("recorded_loop_layer_1.layer" the first loop, 2, 3, ... the layers over it,
// WAV files the recordings list never shows) until the loop is cleared or replaced. Every file is
// written whole or not at all, and read and mixed a part at a time, never held whole.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/audio/stream.h"

namespace tavrin::app {

// Where the cycle lies in a loop of `frames` frames: the frames before it, its length and the
// frames after it (the tail the looper's joint fades out under the cycle's start).
struct LoopCycle {
  int64_t head = 0;
  int64_t cycle = 0;
  int64_t tail = 0;
};
LoopCycle loop_cycle(int64_t frames, double start_seconds, double transition_seconds);

// The whole cycles a take of `frames` frames is kept as: one at least; a take that ran on past
// a cycle's end by less than a quarter of a cycle is cut there.
int64_t layer_cycles(int64_t frames, int64_t cycle);

// Main thread. A take recorded over the loop `playing` as the player heard it, for a take saved
// under its own name: the take with the loop's cycle under it from the cycle's start, written to
// `target` (replacing nothing: false with "exists" when a file is there).
bool write_take_over_loop(const audio::Stream& playing, const LoopCycle& cycle,
                          const std::filesystem::path& take, const std::filesystem::path& target,
                          std::string* error);

// Main thread.
class LoopLayers {
 public:
  static constexpr const char* LAYER_PREFIX = "recorded_loop_layer_";
  static constexpr const char* LAYER_EXT = ".layer";

  // `loop_file`: the mix the looper plays; the layers beside it.
  LoopLayers(std::filesystem::path loop_file, double start_seconds);

  // Layers over the first loop.
  int count() const;
  std::filesystem::path layer_path(int n) const;

  // A take (a WAV file, its first frame on the cycle's start) added over the loop `playing` (as
  // the looper holds it; kept as the first layer when there is none yet), then the mix written.
  // False with the reason, and the loop as it was, when a file cannot be written.
  bool add(const audio::Stream& playing, const std::filesystem::path& take,
           double transition_seconds, std::string* error);
  // The last layer gone and the mix written again; false when there was none or the disk
  // refused.
  bool undo(double transition_seconds, std::string* error);
  // Every layer file gone (the loop file is the caller's).
  void clear();
  // A run killed between writing a layer and the mix: the mix is written again.
  bool mend(double transition_seconds, std::string* error);

 private:
  bool write_mix(double transition_seconds, std::string* error) const;
  std::filesystem::path undone_path(int n) const;

  std::filesystem::path loop_file_;
  std::filesystem::path dir_;
  double start_seconds_;
};

}  // namespace tavrin::app
