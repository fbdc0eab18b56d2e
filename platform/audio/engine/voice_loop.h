#pragma once

// A voice that loops: when its position reaches the loop end it goes on from the loop start at
// that very frame, inside the block, while the sound past the end dies away under the start's in
// an equal-power crossfade, so the joint neither clicks nor dips.

#include "platform/audio/engine/voice_render.h"
#include "platform/audio/stream.h"

namespace tavrin::audio {

struct VoiceLoop {
  double start = 0.0;  // frames into the stream
  double end = 0.0;    // 0: not looping
  int crossfade = 0;   // frames of each joint's crossfade
  // The joint under way: where the old sound past the end has got to, and how far the
  // crossfade has come.
  double tail_position = 0.0;
  int joint_frames = 0;
  int joint_done = 0;

  bool in_joint() const { return joint_done < joint_frames; }
};

// Whether the next `frames` frames of a voice hold a joint or a crossfade; any others play as
// a plain voice's do, at no extra cost.
inline bool loop_in_block(const VoiceLoop& loop, double position, double rate, int frames) {
  return loop.in_joint() || (loop.end > 0.0 && position + double(frames) * rate >= loop.end);
}

// Audio thread. render_voice for a voice whose loop is in the block (loop_in_block): adds `frames`
// frames (fewer only when a loop that was ended runs to the stream's end), the gain ramping from
// gain_from to gain_to across them as render_voice does.
int render_looping_voice(const Stream& stream, VoiceBlock& voice, VoiceLoop& loop, float* left,
                         float* right, int frames);

// Any thread: the share of the looping sound and of the old sound past the end where a joint's
// crossfade stands now (1 and 0 outside a joint).
void joint_gains(const VoiceLoop& loop, float& start_gain, float& tail_gain);

}  // namespace tavrin::audio
