#include "platform/audio/stream.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/audio/dsp/kaiser.h"
#include "platform/audio/dsp/pcm.h"
#include "platform/audio/mixer.h"
#include "platform/core/little_endian.h"

namespace tavrin::audio {
namespace {

// Octave-down filter: passes what the interpolator keeps at the lower rate (to 0.19 of the
// higher rate) and removes everything that would fold back (from 0.25).
constexpr double DECIMATE_PASS = 0.19;
constexpr double DECIMATE_STOP = 0.25;
constexpr double DECIMATE_ATTENUATION_DB = 105.0;

// Made once and never freed: the level builder's worker may still be reading it while the exit
// handlers run, before the builder's own end stops it.
const std::vector<float>& decimation_filter() {
  static const std::vector<float>& taps = *new std::vector<float>([] {
    double width = DECIMATE_STOP - DECIMATE_PASS;
    int n = int(std::ceil((DECIMATE_ATTENUATION_DB - 7.95) / (2.285 * 2.0 * M_PI * width))) | 1;
    double beta = kaiser_beta(DECIMATE_ATTENUATION_DB);
    double fc = (DECIMATE_PASS + DECIMATE_STOP) / 2.0;
    int half = n / 2;
    std::vector<double> h(n);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
      double t = i - half;
      h[i] = lowpass_sinc(t, fc) * kaiser_window(t, half + 1.0, beta);
      sum += h[i];
    }
    std::vector<float> out(n);
    for (int i = 0; i < n; ++i) out[i] = float(h[i] / sum);
    return out;
  }());
  return taps;
}

// A level whose padding is zeros and whose frames are left for the caller to write.
StreamLevel make_level(int64_t frames, int channels) {
  StreamLevel level;
  level.frames = frames;
  level.channels = channels;
  level.data.resize(size_t(channels) * size_t(frames + 2 * STREAM_PAD_FRAMES));
  for (int c = 0; c < channels; ++c) {
    int16_t* first = const_cast<int16_t*>(level.channel(c));
    std::fill(first - STREAM_PAD_FRAMES, first, int16_t{0});
    std::fill(first + frames, first + frames + STREAM_PAD_FRAMES, int16_t{0});
  }
  return level;
}

// The first level from interleaved 16-bit samples, `sample_at(i)` being the i-th: the samples
// themselves, only split by channel.
template <class SampleAt>
StreamLevel* first_level(int64_t frames, int channels, SampleAt sample_at) {
  auto* level = new StreamLevel(make_level(frames, channels));
  for (int c = 0; c < channels; ++c) {
    int16_t* dst = const_cast<int16_t*>(level->channel(c));
    for (int64_t i = 0; i < frames; ++i) dst[i] = sample_at(size_t(i * channels + c));
  }
  return level;
}

int playable_channels(int channels) {
  return channels == 1 || channels == 2 ? channels : 2;
}

// How many output frames are made between two looks at the stop flag.
constexpr int64_t DECIMATE_STOP_CHECK_FRAMES = 8192;

// Half the rate of `src`: zero-phase low-pass in float, keep every other frame, rounded to the
// nearest 16-bit value. That rounding is no louder than the 16 bits the sound came in; dither
// would only add to it. The padding zeros on both sides let the whole filter run without bounds
// checks near the ends. Nothing once `stop` reads true.
std::optional<StreamLevel> decimate(const StreamLevel& src, const std::atomic<bool>* stop) {
  const std::vector<float>& h = decimation_filter();
  const int taps = int(h.size());
  const int half = taps / 2;
  StreamLevel out = make_level((src.frames + 1) / 2, src.channels);
  std::vector<float> padded(size_t(src.frames + 2 * half + 2), 0.0f);
  for (int c = 0; c < src.channels; ++c) {
    std::transform(src.channel(c), src.channel(c) + src.frames, padded.begin() + half,
                   pcm16_to_float);
    int16_t* dst = const_cast<int16_t*>(out.channel(c));
    for (int64_t k = 0; k < out.frames; ++k) {
      if (stop && k % DECIMATE_STOP_CHECK_FRAMES == 0 && stop->load(std::memory_order_relaxed))
        return std::nullopt;
      const float* x = padded.data() + 2 * k;  // x[half] is input frame 2k
      float acc[8] = {};  // eight partial sums: the compiler keeps them in one vector
      int j = 0;
      for (; j + 8 <= taps; j += 8)
        for (int q = 0; q < 8; ++q) acc[q] += h[size_t(j + q)] * x[j + q];
      float sum = 0.0f;
      for (; j < taps; ++j) sum += h[size_t(j)] * x[j];
      for (float a : acc) sum += a;
      dst[k] = float_to_pcm16(sum);
    }
  }
  return out;
}

}  // namespace

Stream::Stream(std::span<const int16_t> interleaved, int channels, std::filesystem::path path)
    : path_(std::move(path)) {
  channels = playable_channels(channels);
  levels_[0].store(first_level(int64_t(interleaved.size()) / channels, channels,
                               [interleaved](size_t i) { return interleaved[i]; }),
                   std::memory_order_release);
}

Stream::Stream(Pcm16Bytes interleaved, int channels, std::filesystem::path path)
    : path_(std::move(path)) {
  channels = playable_channels(channels);
  const uint8_t* bytes = interleaved.bytes.data();
  levels_[0].store(first_level(int64_t(interleaved.bytes.size() / 2) / channels, channels,
                               [bytes](size_t i) { return int16_t(load_le16(bytes + 2 * i)); }),
                   std::memory_order_release);
}

Stream::~Stream() {
  for (auto& level : levels_) delete level.load();
}

double Stream::seconds() const {
  return double(frames()) / SAMPLE_RATE;
}

void Stream::ensure_levels_for(double pitch_scale, const std::atomic<bool>* stop) const {
  int needed = 0;
  while (needed + 1 < STREAM_MAX_LEVELS && pitch_scale >= double(2 << needed)) ++needed;
  if (needed == 0 || levels_[needed].load(std::memory_order_acquire)) return;
  std::lock_guard lock(build_mutex_);
  for (int l = 1; l <= needed; ++l) {
    if (levels_[l].load(std::memory_order_acquire)) continue;
    std::optional<StreamLevel> made = decimate(*levels_[l - 1].load(), stop);
    if (!made) return;
    levels_[l].store(new StreamLevel(std::move(*made)), std::memory_order_release);
  }
}

}  // namespace tavrin::audio
