#include "platform/audio/stream_loading.h"

#include <optional>

#include "platform/audio/audio_limits.h"
#include "platform/audio/format/wav.h"
#include "platform/audio/level_builder.h"
#include "platform/storage/file_reader.h"

namespace tavrin::audio {
namespace {

constexpr double PREBUILT_LEVELS_MAX_SECONDS = 30.0;
// A read buffer larger than this (a long take) is given back after its file.
constexpr size_t KEPT_READ_BUFFER_BYTES = size_t{8} << 20;

}  // namespace

StreamPtr load_stream(const std::filesystem::path& path, std::string* error) {
  // The file's bytes, in memory kept for the next file: a start loads dozens one after another.
  thread_local std::string bytes;
  struct Shrink {
    ~Shrink() {
      if (bytes.capacity() > KEPT_READ_BUFFER_BYTES) std::string().swap(bytes);
    }
  } shrink;
  std::string why;
  if (!storage::read_whole_file_into(path, storage::WAV_MAX_FILE_BYTES, bytes, &why)) {
    if (error) *error = "cannot open " + path.string() + ": " + why;
    return nullptr;
  }
  const std::optional<WavLayout> wav =
      parse_wav_layout({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, &why);
  if (!wav) {
    if (error) *error = path.string() + ": " + why;
    return nullptr;
  }
  if (wav->sample_rate != SAMPLE_RATE) {
    if (error)
      *error = path.string() + ": WAV is at " + std::to_string(wav->sample_rate) +
               " Hz; only 44100 Hz is played";
    return nullptr;
  }
  auto stream = std::make_shared<const Stream>(Stream::Pcm16Bytes{wav->data}, wav->channels, path);
  // Samples are loaded once and then played at many pitches: the copies for up to three octaves
  // are made ahead, off this thread, rather than on the first high note. Long files build them
  // when needed.
  if (stream->seconds() <= PREBUILT_LEVELS_MAX_SECONDS) build_levels_in_background(stream, 8.0);
  return stream;
}

StreamPtr stream_from_pcm16_stereo(std::span<const uint8_t> bytes) {
  return std::make_shared<const Stream>(Stream::Pcm16Bytes{bytes}, 2);
}

StreamPtr StreamCache::load(const std::filesystem::path& path, std::string* error) {
  std::string key = path.lexically_normal().string();
  if (auto it = streams_.find(key); it != streams_.end()) return it->second;
  StreamPtr stream = load_stream(path, error);
  if (stream) streams_.emplace(std::move(key), stream);
  return stream;
}

void StreamCache::forget_unused() {
  std::erase_if(streams_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace tavrin::audio
