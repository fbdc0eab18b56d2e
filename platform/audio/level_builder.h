#pragma once

// Octave-down copies of streams made on a worker thread, so that loading a sample costs the main
// thread only its decoding. A note that needs a copy before the worker has made it builds it on
// the spot (Stream::ensure_levels_for); the copies are the same bytes either way.

#include "platform/audio/stream.h"

namespace tavrin::audio {

// Any thread but the audio thread. Queues `stream` for its copies up to `pitch_scale`. The queue
// holds it weakly: a sound dropped meanwhile is skipped.
void build_levels_in_background(const StreamPtr& stream, double pitch_scale);

// Any thread but the audio thread. While held, queued streams wait: a start holds the builder
// until its first frame, so the copies take no time from it.
void hold_background_levels(bool held);

// Any thread but the audio thread: lifts a hold and returns once every stream queued so far has
// its copies (for tests and measurements).
void wait_for_background_levels();

}  // namespace tavrin::audio
