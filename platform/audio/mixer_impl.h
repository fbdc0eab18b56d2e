#pragma once

// The main thread's side of the mixer (main thread only): what the app set (the mirror it reads
// back), the commands on their way to the audio thread, and what waits to be freed until the audio
// thread lets go of it.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_command.h"
#include "platform/audio/capture.h"
#include "platform/audio/effect.h"
#include "platform/audio/engine/audio_engine.h"
#include "platform/audio/stream.h"
#include "platform/audio/stream_feed.h"
#include "platform/audio/voices.h"

namespace tavrin::audio {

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
    std::shared_ptr<StreamFeed> feed;
    std::unique_ptr<Effect> effect;
    std::unique_ptr<int16_t[]> chunk;
    int free_slot = -1;
  };

  MixerImpl();

  void send(const Command& command);
  void flush_overflow();
  // Commands sent between these land in one block (see Mixer::begin_batch).
  void begin_batch();
  void end_batch();
  void retire(Retired item);
  void free_retired();
  void update_routing();
  bool valid_effect(int bus, int pos) const {
    return bus >= 0 && bus < int(buses.size()) && pos >= 0 && pos < int(buses[bus].effects.size());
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
  Voices voices{*this};
};

}  // namespace tavrin::audio
