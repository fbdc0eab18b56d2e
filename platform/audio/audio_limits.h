#pragma once

// The mixer's fixed sizes: what the main thread's mixer and the audio thread's engine both
// size their buffers and tables by.

namespace tavrin::audio {

constexpr int SAMPLE_RATE = 44100;
// The audio thread applies commands and runs effects in blocks of at most this many frames.
constexpr int MAX_BLOCK_FRAMES = 256;
constexpr int MAX_BUSES = 32;
constexpr int MAX_BUS_EFFECTS = 32;
// Sample players that may exist at once (playing or not).
constexpr int MAX_PLAYERS = 16384;
// Stereo frames of one chunk a recording tap writes into (about 0.74 s).
constexpr int CAPTURE_CHUNK_FRAMES = 32768;

}  // namespace tavrin::audio
