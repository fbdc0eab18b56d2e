#pragma once

// What the main thread tells the audio thread: one small struct per kind, copied whole through
// the queue. Pointers in a command stay valid until the main thread has seen the audio thread
// let go of it (see MixerImpl's retirement).

#include <cstdint>
#include <type_traits>
#include <variant>

namespace tavrin::audio {

class CaptureEffect;
class Effect;
class Stream;
class StreamFeed;

struct SetBusCount {
  int count = 1;
};
struct SetBusSend {
  int bus = 0;
  int target = 0;
};
struct SetBusVolume {
  int bus = 0;
  float gain = 1.0f;  // linear
};

struct AddEffect {
  int bus = 0;
  int position = 0;
  Effect* effect = nullptr;
  bool enabled = false;
};
struct ClearEffects {
  int bus = 0;
};
struct EnableEffect {
  int bus = 0;
  int position = 0;
  bool on = false;
};
struct SetEffectParam {
  int bus = 0;
  int position = 0;
  int index = 0;
  float value = 0.0f;
};

// A restart of a playing slot fades its old sound out under the new one.
struct StartVoice {
  int slot = 0;
  int bus = 0;
  uint32_t generation = 0;  // the play's number on its slot, reported back
  float gain = 1.0f;        // linear
  double position = 0.0;    // frames into the stream
  double rate = 1.0;        // pitch scale
  const Stream* stream = nullptr;
  // Instead of a stream: a sound read from its file as it plays, always at rate 1 and unlooped.
  StreamFeed* feed = nullptr;
  // Frames after the start of the block that applies the command: the voice's first frame
  // lands exactly there.
  int start_offset = 0;
  // When not 0, in place of the offset: the frame of the mixer's clock (the frames rendered
  // before it) at which the voice's first frame lands; one already past lands at the block's
  // start.
  uint64_t start_frame = 0;
};
// A fade of up to the short fade's length falls in a straight line; a longer one dies away as a
// damped sound does, and a later short stop of the slot cuts such a fade short.
struct StopVoice {
  int slot = 0;
  int fade_frames = 0;  // 0: the short fade
};
struct PauseVoice {
  int slot = 0;
  bool paused = false;
};
struct SetVoiceRate {
  int slot = 0;
  double rate = 1.0;
};
struct SetVoiceGain {
  int slot = 0;
  float gain = 1.0f;  // linear
};
struct SetVoiceBus {
  int slot = 0;
  int bus = 0;
};
// Loops play number `generation` of a slot (another play of the slot ignores it): when its
// position reaches `end` (frames into the stream) it goes on from `start` at that very frame,
// the sound past the end dying away under the start's over `crossfade_frames`. An end of 0 ends
// the looping. A StartVoice clears its slot's loop.
struct SetVoiceLoop {
  int slot = 0;
  uint32_t generation = 0;
  double start = 0.0;
  double end = 0.0;
  int crossfade_frames = 0;
};

// Starts (on) or ends capture number `generation` of a tap.
struct SwitchCapture {
  CaptureEffect* capture = nullptr;
  uint32_t generation = 0;
  bool on = false;
  uint64_t frame_limit = 0;
};

using Command = std::variant<SetBusCount, SetBusSend, SetBusVolume, AddEffect, ClearEffects,
                             EnableEffect, SetEffectParam, StartVoice, StopVoice, PauseVoice,
                             SetVoiceRate, SetVoiceGain, SetVoiceBus, SetVoiceLoop, SwitchCapture>;
static_assert(std::is_trivially_copyable_v<Command>);

}  // namespace tavrin::audio
