#pragma once

// The mixer as the audio thread owns it: buses, their chains and the voices of the players.
// Changed only by commands (apply), between blocks; reports back through atomics.

#include <cstdint>
#include <memory>

#include "platform/audio/audio_command.h"
#include "platform/audio/audio_limits.h"
#include "platform/audio/effect.h"
#include "platform/audio/engine/safety_limiter.h"
#include "platform/audio/engine/slot_report.h"
#include "platform/audio/engine/voice_loop.h"
#include "platform/audio/engine/voice_render.h"

namespace tavrin::audio {

class Stream;
class StreamFeed;

class AudioGraph {
 public:
  // Main thread, before any audio runs: sizes everything.
  AudioGraph();
  ~AudioGraph();

  // A stopped or restarted voice fades out over this many frames instead of clicking.
  static constexpr int FADE_FRAMES = 128;
  static constexpr int MAX_FADES = 1024;
  // A longer fade follows its curve in straight pieces of at most this many frames.
  static constexpr int DAMPED_PIECE_FRAMES = 64;

  // Audio thread. `number` counts commands from 1; a fade keeps what its command replaced
  // readable, so the engine must not report that command as released while the fade sounds.
  void apply(const Command& command, uint64_t number);
  // Audio thread, before the commands of a block: the mixer's frame the block starts at.
  void set_block_start(uint64_t frame) { block_start_ = frame; }
  // Audio thread: the number of the oldest command whose fade still sounds, or UINT64_MAX.
  uint64_t oldest_fading_command() const;
  void render_block(float* interleaved_stereo, int frames);  // frames <= MAX_BLOCK_FRAMES

  // Any thread.
  const SlotReport& report(int slot) const { return reports_[slot]; }

 private:
  struct Voice {
    const Stream* stream = nullptr;
    StreamFeed* feed = nullptr;  // instead of a stream: read as it plays, at rate 1
    double position = 0.0;
    double rate = 1.0;
    float gain = 1.0f;
    float gain_target = 1.0f;
    int bus = 0;
    int start_offset = 0;  // frames of the coming block before its first frame
    uint32_t generation = 0;
    bool playing = false;
    bool paused = false;
    bool listed = false;  // in active_
    VoiceLoop loop;
  };
  struct Bus {
    Effect* effects[MAX_BUS_EFFECTS] = {};
    bool enabled[MAX_BUS_EFFECTS] = {};
    int effect_count = 0;
    int target = 0;
    float gain = 1.0f;
    float gain_target = 1.0f;
  };

  struct Fade {
    Voice voice;
    int hold = 0;  // frames it plays on first, until the sound replacing it starts
    int frames_left = 0;
    int length = FADE_FRAMES;
    // A fade longer than the short one falls evenly in decibels (60 dB over its length) and
    // then to silence, as a damped sound does; the short one falls in a straight line.
    bool damped = false;
    float from = 1.0f;  // the gain, times the voice's, where the fade began
    int slot = -1;
    uint64_t command = 0;
  };
  // What the fade leaves of the voice's gain with `left` frames of it to go.
  static float fade_part(const Fade& fade, int left);

  void apply_one(const SetBusCount& command, uint64_t number);
  void apply_one(const SetBusSend& command, uint64_t number);
  void apply_one(const SetBusVolume& command, uint64_t number);
  void apply_one(const AddEffect& command, uint64_t number);
  void apply_one(const ClearEffects& command, uint64_t number);
  void apply_one(const EnableEffect& command, uint64_t number);
  void apply_one(const SetEffectParam& command, uint64_t number);
  void apply_one(const StartVoice& command, uint64_t number);
  void apply_one(const StopVoice& command, uint64_t number);
  void apply_one(const PauseVoice& command, uint64_t number);
  void apply_one(const SetVoiceRate& command, uint64_t number);
  void apply_one(const SetVoiceGain& command, uint64_t number);
  void apply_one(const SetVoiceBus& command, uint64_t number);
  void apply_one(const SetVoiceLoop& command, uint64_t number);
  void apply_one(const SwitchCapture& command, uint64_t number);
  void list_voice(int slot);
  void fade_out(const Voice& voice, uint64_t command, int hold = 0, int slot = -1,
                int length = FADE_FRAMES);
  void add_fade(const Voice& voice, uint64_t command, int hold, int slot, int length);
  // A short stop of the slot: its fades still dying away end within the short fade too.
  void cut_damped_fades(int slot);
  void update_order();
  // Renders `frames` of a voice's sound (its stream or its feed) from block.position; the frames
  // rendered, fewer where its sound ends or its feed has nothing yet.
  static int render_sound(const Voice& voice, VoiceBlock& block, float* left, float* right,
                          int frames);
  // Renders the listed voices into their buses; with OFFSETS, minds their start offsets and
  // tells whether any still waits.
  template <bool OFFSETS>
  bool render_voices(int frames);
  float* bus_left(int bus) { return buffers_.get() + size_t(bus) * 2 * MAX_BLOCK_FRAMES; }
  float* bus_right(int bus) { return bus_left(bus) + MAX_BLOCK_FRAMES; }

  std::unique_ptr<Voice[]> voices_;
  std::unique_ptr<SlotReport[]> reports_;
  std::unique_ptr<int[]> active_;        // slots of playing or paused voices
  std::unique_ptr<int[]> table_keys_;    // per entry of active_, this block
  std::unique_ptr<int[]> render_order_;  // active_ grouped by interpolation table
  int active_count_ = 0;
  std::unique_ptr<Fade[]> fades_;
  int fade_count_ = 0;
  Bus buses_[MAX_BUSES];
  int bus_count_ = 1;
  int order_[MAX_BUSES] = {};  // senders before their targets; bus 0 last
  bool order_dirty_ = true;
  bool offsets_pending_ = false;  // some listed voice may still wait for its start offset
  std::unique_ptr<float[]> buffers_;
  SafetyLimiter limiter_;
  uint64_t block_start_ = 0;
};

}  // namespace tavrin::audio
