#pragma once

// Band-limited playback of one stream at a pitch scale, added into a bus.

#include "platform/audio/stream.h"

namespace tavrin::audio {

struct VoiceBlock {
  double position = 0.0;   // in frames of the stream; advanced by the frames rendered
  double rate = 1.0;       // pitch scale
  float gain_from = 1.0f;  // gain ramps linearly across the block
  float gain_to = 1.0f;
};

// Audio thread. Adds up to `frames` frames into left/right and returns how many were rendered:
// fewer when the stream ends. A rate of exactly 1 at a whole position copies the samples.
// Rates of 2 and more need the stream's octave-down copies (Stream::ensure_levels_for).
int render_voice(const Stream& stream, VoiceBlock& voice, float* left, float* right, int frames);

// Any thread: which interpolation table a voice at this rate reads. Voices that share a table
// rendered one after another keep it in cache.
int voice_table_key(const Stream& stream, double rate);

}  // namespace tavrin::audio
