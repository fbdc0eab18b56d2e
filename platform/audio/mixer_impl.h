#pragma once

// The main thread's side of the mixer (main thread only): what the app set (the mirror it reads
// back), the command queue to the audio thread, and what waits to be freed until the audio thread
// lets go of it.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_command.h"
#include "platform/audio/capture.h"
#include "platform/audio/effect.h"
#include "platform/audio/engine/audio_engine.h"
#include "platform/audio/stream.h"

namespace tavrin::audio {

class SamplePlayer;

struct MixerImpl {
  struct EffectEntry {
    std::unique_ptr<Effect> effect;
    std::string name;
    bool enabled = false;
    std::vector<double> params;
    Capture* capture = nullptr;
  };
  struct BusEntry {
    std::string name;
    std::string send = "Master";
    double volume_db = 0.0;
    int target = 0;  // where the send really goes
    std::vector<EffectEntry> effects;
  };
  // Kept alive until the audio thread has applied command number `after`.
  struct Retired {
    uint64_t after = 0;
    StreamPtr stream;
    std::unique_ptr<Effect> effect;
    std::unique_ptr<int16_t[]> chunk;
    int free_slot = -1;
  };

  MixerImpl();

  // Main thread.
  void send(const Command& command);
  void flush_overflow();
  void retire(Retired item);
  void free_retired();
  void update_routing();
  bool valid_effect(int bus, int pos) const {
    return bus >= 0 && bus < int(buses.size()) && pos >= 0 && pos < int(buses[bus].effects.size());
  }
  int acquire_slot(SamplePlayer* player);
  void release_slot(int slot);
  void watch(int slot);
  void trace_line(const std::string& line) const {
    if (trace) trace(line);
  }

  AudioEngine engine;
  std::deque<std::vector<Command>> overflow;  // groups that did not fit yet, in order
  std::vector<Command> batch;
  int batch_depth = 0;
  uint64_t sent = 0;  // commands sent so far
  std::deque<Retired> retired;

  std::vector<BusEntry> buses;
  std::vector<std::unique_ptr<Capture>> captures;
  std::vector<std::unique_ptr<Effect>> kept_effects;  // capture effects taken off their bus

  std::vector<SamplePlayer*> players;    // by slot
  std::vector<uint32_t> generations;     // by slot: last play sent
  std::vector<StreamPtr> audio_streams;  // by slot: what the audio thread may be reading
  std::vector<int> free_slots;
  std::vector<int> watched;  // slots that may finish
  std::vector<uint8_t> is_watched;
  std::vector<int> watch_scratch;

  std::function<void(const std::string&)> trace;
};

}  // namespace tavrin::audio
