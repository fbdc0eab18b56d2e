/*
 * Narrows the header reading of wav_file.h to 16-bit PCM, mono or stereo, with a sample rate, and
 * keeps just the channels, rate and whole-frame count.
 */
#include "platform/audio/format/wav_info.h"

#include "platform/audio/format/wav_file.h"

namespace tavrin::audio {

std::optional<WavInfo> read_wav_info(const std::filesystem::path& path, std::string* error) {
  const std::optional<WavFormat> format = read_wav_format(path, error);
  if (!format) return std::nullopt;
  const auto refuse = [&](const std::string& why) {
    if (error) *error = path.string() + ": " + why;
    return std::nullopt;
  };
  // The first check that fails gives the reason: a 24-bit, 6-channel PCM file is refused for its
  // bits, and its channels go unmentioned.
  if (!format->is_pcm())
    return refuse("WAV is not PCM (format " + std::to_string(format->format) + ")");
  if (format->bits != 16) return refuse("WAV has " + std::to_string(format->bits) + "-bit samples");
  if (format->channels != 1 && format->channels != 2)
    return refuse("WAV has " + std::to_string(format->channels) + " channels");
  if (format->sample_rate <= 0) return refuse("WAV has no sample rate");
  WavInfo info;
  info.channels = format->channels;
  info.sample_rate = format->sample_rate;
  info.frames = format->frames();
  return info;
}

}  // namespace tavrin::audio
