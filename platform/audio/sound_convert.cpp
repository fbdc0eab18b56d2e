/*
 * Copies a sound already in the mixer's format straight through; others are split into float
 * channels, resampled if their rate differs, and written back as 16-bit pairs. One kernel table is
 * built per conversion and shared by the channels, and resample() stretches it when the rate
 * falls.
 */
#include "platform/audio/sound_convert.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/dsp/kaiser.h"
#include "platform/audio/dsp/pcm.h"
#include "platform/audio/mixer.h"

namespace tavrin::audio {

namespace {

constexpr int HALF_TAPS = 16;
constexpr int PHASES = 1024;
constexpr double STOP_BAND_DB = 90.0;

// Planar float channels of an interleaved 16-bit sound.
std::vector<std::vector<float>> planar(const WavData& sound) {
  const size_t frames = sound.frames();
  std::vector<std::vector<float>> out(size_t(sound.channels), std::vector<float>(frames));
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < sound.channels; ++c)
      out[size_t(c)][i] = pcm16_to_float(sound.samples[i * size_t(sound.channels) + size_t(c)]);
  return out;
}

std::vector<float> resample(const std::vector<float>& in, double ratio, double fc,
                            const std::vector<float>& table, double scale) {
  const size_t out_frames = size_t(std::floor(double(in.size()) * ratio));
  std::vector<float> out(out_frames);
  const int taps = int(std::ceil(HALF_TAPS * scale));
  const double step_in = 1.0 / ratio;
  for (size_t i = 0; i < out_frames; ++i) {
    const double centre = double(i) * step_in;
    // The window holds `taps` inputs on each side of the centre. Going from 22050 to 44100, output
    // 41 has its centre at 20.5 and reads inputs 5 to 36.
    const long first = long(std::floor(centre)) - taps + 1;
    double sum = 0;
    for (long k = first; k < first + 2 * taps; ++k) {
      // Inputs beyond either end count as silence.
      if (k < 0 || k >= long(in.size())) continue;
      const double t = (double(k) - centre) / scale;  // in taps of the prototype
      const double u = std::abs(t) / HALF_TAPS * (PHASES - 1);
      // Keeps j at PHASES - 2 or less, so table[j + 1] stays inside the table.
      if (u >= PHASES - 1) continue;
      const size_t j = size_t(u);
      const double f = u - double(j);
      sum += in[size_t(k)] * (table[j] + (table[j + 1] - table[j]) * f);
    }
    // Puts back the 2 * fc divided out of the table; dividing by scale offsets the larger number
    // of inputs a widened kernel sums.
    out[i] = float(sum * fc * 2 / scale);
  }
  return out;
}

}  // namespace

WavData to_mixer_format(const WavData& sound) {
  WavData out;
  out.channels = 2;
  out.sample_rate = SAMPLE_RATE;
  if (sound.channels == 2 && sound.sample_rate == SAMPLE_RATE) {
    out.samples = sound.samples;
    return out;
  }
  std::vector<std::vector<float>> ch = planar(sound);
  // A sound without channels comes back empty but already marked with the mixer's format.
  if (ch.empty()) return out;
  if (sound.sample_rate != SAMPLE_RATE && sound.sample_rate > 0) {
    const double ratio = double(SAMPLE_RATE) / sound.sample_rate;
    // Downsampling widens the kernel so the cut-off falls to the new Nyquist frequency.
    const double scale = std::max(1.0, 1.0 / ratio);
    const double fc = 0.5 * 0.97;  // of the prototype, in cycles per (scaled) sample
    std::vector<float> table(PHASES);
    const double beta = kaiser_beta(STOP_BAND_DB);
    // One side of the kernel is enough, because it is symmetric and resample() looks it up by
    // distance.
    for (int j = 0; j < PHASES; ++j) {
      const double t = double(j) / (PHASES - 1) * HALF_TAPS;
      table[size_t(j)] = float(lowpass_sinc(t, fc) / (2 * fc) * kaiser_window(t, HALF_TAPS, beta));
    }
    for (auto& c : ch) c = resample(c, ratio, fc, table, scale);
  }
  const size_t frames = ch[0].size();
  out.samples.resize(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    out.samples[2 * i] = float_to_pcm16(ch[0][i]);
    // Mono repeats channel 0 here; channels past the second are dropped.
    out.samples[2 * i + 1] = float_to_pcm16(ch[ch.size() > 1 ? 1 : 0][i]);
  }
  return out;
}

}  // namespace tavrin::audio
