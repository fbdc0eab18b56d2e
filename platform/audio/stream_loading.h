#pragma once

// Making streams on the main thread: from WAV files, from raw PCM, and once per path through the
// cache. The audio thread never calls any of this; it only reads the streams made here.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/audio/stream.h"

namespace tavrin::audio {

// Main thread. A WAV file, refused with a clear error unless it is PCM 16-bit mono or stereo at
// 44 100 Hz. Its octave-down copies for three octaves up are built on the level builder's thread.
StreamPtr load_stream(const std::filesystem::path& path, std::string* error);
// Main thread. A sound from raw 16-bit little-endian stereo PCM bytes (a trailing partial frame
// is dropped).
StreamPtr stream_from_pcm16_stereo(std::span<const uint8_t> bytes);

// Main thread. Streams by path: loading a path again returns the stream already made.
class StreamCache {
 public:
  StreamPtr load(const std::filesystem::path& path, std::string* error);
  // Forgets every stream; players that hold one keep it.
  void clear() { streams_.clear(); }
  // Forgets the streams no player holds (loaded ahead and then not needed).
  void forget_unused();
  size_t size() const { return streams_.size(); }

 private:
  std::unordered_map<std::string, StreamPtr> streams_;
};

}  // namespace tavrin::audio
