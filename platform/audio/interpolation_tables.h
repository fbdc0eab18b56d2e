#pragma once

// The tables pitch-scaled playback reads. They are built into the program; what is left to do
// ahead of the first note is to bring their pages in.

namespace tavrin::audio {

// Any thread, before any audio runs: reads every page of the interpolation tables, so the first
// notes never wait for the program's file on the audio thread. Takes microseconds.
void prepare_tables();

}  // namespace tavrin::audio
