#pragma once

// The tables pitch-scaled playback reads, built ahead of the first mixer.

namespace tavrin::audio {

// Any thread, before any audio runs: builds the interpolation tables, which the first mixer
// would otherwise build while the start waits. Later calls find them built and return.
void prepare_tables();

}  // namespace tavrin::audio
