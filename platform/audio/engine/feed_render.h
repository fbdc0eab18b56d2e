#pragma once

// Playback of a sound fed from its file (stream_feed.h), added into a bus: always at its own rate
// and whole frames, so the samples are copied as a stream's are at pitch scale 1.

#include "platform/audio/engine/voice_render.h"
#include "platform/audio/stream_feed.h"

namespace tavrin::audio {

// Audio thread. Adds up to `frames` frames from voice.position into left/right, the gain ramping
// from gain_from to gain_to across `frames` as render_voice's does, and returns how many were
// rendered: fewer at the sound's end, or where the writer has not reached yet (`starved` is then
// set and the rest of the block stays silent).
int render_feed(const StreamFeed& feed, VoiceBlock& voice, float* left, float* right, int frames,
                bool* starved);

}  // namespace tavrin::audio
