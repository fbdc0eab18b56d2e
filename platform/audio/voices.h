#pragma once

// The mixer's voices as sample players see them: a slot per player, and the commands that start,
// steer and stop the slot's voice. Owns the slot bookkeeping (free slots, the play numbers sent,
// the stream the audio thread may still read, the players that may finish). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_command.h"
#include "platform/audio/engine/slot_report.h"
#include "platform/audio/stream.h"

namespace tavrin::audio {

struct MixerImpl;
class StreamFeed;

// Who plays on a slot (a sample player, a file player): told when its play ran to its end and,
// while it feeds a sound read from its file, asked once per pass to top the feed up.
class VoiceOwner {
 public:
  // True while the owner still waits for its play's end.
  virtual bool awaits_end() const = 0;
  virtual void finished_by_audio() = 0;
  // Main thread, once per pass while it is fed: false once it needs no more.
  virtual bool feed() { return false; }
  // The mixer goes before its player: the player no longer reaches back into it.
  virtual void mixer_gone() = 0;

 protected:
  ~VoiceOwner() = default;
};

class Voices {
 public:
  explicit Voices(MixerImpl& mixer);
  // Players that outlive the mixer no longer reach back into it.
  ~Voices();
  Voices(const Voices&) = delete;
  Voices& operator=(const Voices&) = delete;

  // A free slot for `player`, or -1 when MAX_PLAYERS are taken.
  int acquire(VoiceOwner* player);
  // Stops the slot's voice; the slot is reused once the audio thread has let go of it.
  void release(int slot);

  // Starts `stream` on the slot (a restart when it plays: the old sound fades out under the
  // new one) and returns the play's number. The stream stays alive while the audio thread may
  // read it. `settings` gives bus, gain, position, rate and start offset; slot, number and
  // stream are filled in here.
  // With `loop`, the play loops from its very first block (its slot and number are filled in).
  uint32_t start(int slot, const StreamPtr& stream, const StartVoice& settings,
                 const SetVoiceLoop* loop = nullptr);
  // The same for a sound read from its file as it plays: `feed` is kept alive while the audio
  // thread may read it, and its owner is asked to feed it on every pass until it says no more.
  uint32_t start_feed(int slot, const std::shared_ptr<StreamFeed>& feed,
                      const StartVoice& settings);
  // A fade of fade_frames, or the short one (see StopVoice).
  void stop(int slot, int fade_frames = 0);
  void set_paused(int slot, bool paused);
  void set_rate(int slot, double rate);
  void set_gain(int slot, float gain);
  void set_bus(int slot, int bus);
  // Loops play number `generation` of the slot (see SetVoiceLoop); an end of 0 ends it.
  void set_loop(int slot, uint32_t generation, const SetVoiceLoop& loop);
  // What the audio thread last reported for the slot (any thread may read it).
  const SlotReport& report(int slot) const;

  // From Mixer::process_main_thread: tells the players whose play ran to its end.
  void deliver_finished();
  // True while a play may still end and be reported.
  bool any_watched() const { return !watched_.empty(); }
  // From Mixer::process_main_thread, before the audio it feeds: the fed players top up.
  void feed_players();
  bool any_fed() const { return !fed_.empty(); }

  // Sample starts and stops are traced only while a trace is set, so the text is built only
  // then.
  void set_trace(std::function<void(const std::string&)> trace) { trace_ = std::move(trace); }
  bool tracing() const { return bool(trace_); }
  void trace(const std::string& line) const {
    if (trace_) trace_(line);
  }

  // From the retirement of a released slot: free for the next player.
  void free_slot(int slot) { free_slots_.push_back(slot); }

 private:
  void watch(int slot);

  MixerImpl& mixer_;
  std::vector<VoiceOwner*> players_;                // by slot
  std::vector<uint32_t> generations_;               // by slot: last play sent
  std::vector<StreamPtr> streams_;                  // by slot: what the audio thread may be reading
  std::vector<std::shared_ptr<StreamFeed>> feeds_;  // by slot: the same for fed sounds
  std::vector<int> fed_;                            // slots whose owner feeds
  std::vector<int> free_slots_;
  std::vector<int> watched_;  // slots that may finish
  std::vector<uint8_t> is_watched_;
  std::vector<int> watch_scratch_;
  std::function<void(const std::string&)> trace_;
};

}  // namespace tavrin::audio
