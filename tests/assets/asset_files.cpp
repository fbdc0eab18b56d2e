/*
 * Turns asset files into mono float samples for measuring and cuts out spans of them by time. A
 * string sample goes from set and string number to a path, then through the same loader as any
 * other sound. Tone colour is a separate last step, so a freshly loaded sound is still uncoloured.
 */
#include "tests/assets/asset_files.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/dsp/pcm.h"
#include "platform/audio/format/wav.h"
#include "scenes/global/tone_colours.h"

namespace tavrin::test {

std::filesystem::path asset_dir() {
  const char* dir = std::getenv("TAVRIN_ASSET_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path("assets");
}

Sound load_sound(const std::string& relative_path) {
  Sound s;
  // An absolute path replaces the asset folder in this join, so files outside it can be loaded
  // too.
  auto wav = audio::read_wav(asset_dir() / relative_path, nullptr);
  if (!wav || wav->channels < 1) return s;
  s.sample_rate = wav->sample_rate;
  const size_t frames = wav->frames();
  s.samples.resize(frames);
  for (size_t n = 0; n < frames; ++n) {
    float sum = 0;
    for (int c = 0; c < wav->channels; ++c)
      sum += audio::pcm16_to_float(wav->samples[n * wav->channels + c]);
    s.samples[n] = sum / wav->channels;
  }
  return s;
}

std::vector<float> excerpt(const Sound& s, double from_s, double to_s) {
  size_t a = std::min(s.samples.size(), size_t(std::max(0.0, from_s) * s.sample_rate));
  size_t b = std::min(s.samples.size(), size_t(std::max(0.0, to_s) * s.sample_rate));
  // Reversed times give an empty excerpt instead of an invalid iterator range.
  if (b < a) b = a;
  return {s.samples.begin() + a, s.samples.begin() + b};
}

double open_note_hz(int string) {
  // String 5 is MIDI note 45, 24 semitones below A4 (69), so it gives 440 / 4 = 110 Hz.
  static constexpr int MIDI[] = {64, 59, 55, 50, 45, 40};
  return 440.0 * std::pow(2.0, (MIDI[std::clamp(string, 1, 6) - 1] - 69) / 12.0);
}

std::string string_sample_path(const std::string& set, int string) {
  return "sound/" + set + "/" + std::to_string(string) + ".wav";
}

Sound load_string_sample(const std::string& set, int string) {
  return load_sound(string_sample_path(set, string));
}

std::vector<float> as_heard(const std::string& set, std::vector<float> samples) {
  audio::FilterChain colour;
  colour.set(app::tone_colour_for_set(set), 44100.0);
  colour.process(samples.data(), int(samples.size()));
  return samples;
}

}  // namespace tavrin::test
