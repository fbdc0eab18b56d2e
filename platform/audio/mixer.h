#pragma once

// The mixer: numbered, named buses with sends and effect chains, fed by sample players.
//
// Threads: calls marked "main thread" must come from the one thread that runs the app; the
// mixer turns them into commands on a lock-free queue that the audio thread applies at the start
// of its next block. render() is the only call for the audio thread. Nothing here blocks, and
// render() never locks, allocates, does I/O or logs.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_limits.h"
#include "platform/audio/effect.h"

namespace tavrin::audio {

class Capture;
class SamplePlayer;
class Voices;
struct MixerImpl;

class Mixer {
 public:
  // Main thread. One bus, 0 "Master", which goes to the device.
  Mixer();
  // Main thread, once the audio device no longer calls render().
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Main thread. Buses. New buses are named "Bus N" and send to "Master". A send to a name no
  // bus has, or one that would loop back, goes to "Master"; bus 0 always goes to the device.
  // Players on a bus that no longer exists play into "Master".
  void set_bus_count(int count);  // 1 .. MAX_BUSES
  int get_bus_count() const;
  void set_bus_name(int bus, std::string name);
  std::string get_bus_name(int bus) const;
  int get_bus_index(std::string_view name) const;  // -1 when none
  void set_bus_send(int bus, std::string_view target_name);
  std::string get_bus_send(int bus) const;
  void set_bus_volume_db(int bus, double db);  // smoothed over one block
  double get_bus_volume_db(int bus) const;

  // Main thread. Effect chains: the mixer owns the instances and each bus has its own.
  // Removed effects are freed on the main thread once the audio thread has let go of them.
  void clear_bus_effects(int bus);
  // prepare()s the effect and appends it switched off; returns its position (-1 when the bus
  // does not exist or its chain is full).
  int add_bus_effect(int bus, std::unique_ptr<Effect> effect, std::string name);
  int get_bus_effect_count(int bus) const;
  std::string get_bus_effect_name(int bus, int pos) const;
  std::string_view get_bus_effect_kind(int bus, int pos) const;
  // An effect that is off passes its input unchanged; switching one on resets it first.
  void set_bus_effect_enabled(int bus, int pos, bool on);
  bool is_bus_effect_enabled(int bus, int pos) const;
  // By the effect's own parameter name; clamps to the range. False (and nothing sent) for an
  // unknown bus, position or name, or a value that is not finite.
  bool set_bus_effect_param(int bus, int pos, std::string_view param, double value);
  // The value last set (or the default); NaN for an unknown name.
  double get_bus_effect_param(int bus, int pos, std::string_view param) const;

  // Main thread. Everything sent between these reaches the audio thread together and takes
  // effect at one block boundary. Batches nest.
  void begin_batch();
  void end_batch();
  // Main thread. A batch that lasts for a scope, however the scope is left.
  class Batch {
   public:
    explicit Batch(Mixer& mixer) : mixer_(mixer) { mixer_.begin_batch(); }
    ~Batch() { mixer_.end_batch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Mixer& mixer_;
  };

  // Main thread. The recording tap: appends a capture effect (switched on, not recording) and
  // returns its position, or -1.
  int add_bus_capture(int bus);
  // Main thread. The capture at that position, or null when none is there. The handle lives as
  // long as the mixer.
  Capture* get_bus_capture(int bus, int pos);

  // Main thread, once per frame: delivers finished events, hands capture chunks over in advance
  // and frees what the audio thread has let go of.
  void process_main_thread();
  // Main thread. Whether process_main_thread has something to wait for: a player that may
  // finish, a capture that records, commands that did not fit the queue yet, or memory the audio
  // thread is letting go of. While none is, a still app need not call it.
  bool awaits_reports() const;

  // Audio thread: mixes `frames` frames (any count, split into blocks) into an interleaved
  // stereo float buffer, overwriting it.
  void render(float* interleaved_stereo, int frames);

  // Main thread. Called with one line per sample start and stop (file, pitch scale, bus).
  void set_trace(std::function<void(const std::string&)> trace);

  // Any thread: frames rendered so far (the audio clock).
  uint64_t get_rendered_frames() const;

 private:
  friend class SamplePlayer;
  friend class FilePlayer;
  friend class Capture;
  // Main thread: what a SamplePlayer or a FilePlayer asks of the mixer.
  Voices& voices();
  std::unique_ptr<MixerImpl> impl_;
};

}  // namespace tavrin::audio
