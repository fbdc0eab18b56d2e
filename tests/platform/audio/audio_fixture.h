#pragma once

// What the mixer tests share: test sounds, small effects whose effect is easy to predict, and
// rendering into buffers that can be measured.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/effect.h"
#include "platform/audio/mixer.h"
#include "platform/audio/stream.h"

namespace tavrin::audio::testing {

// A stereo stream of a sine, as 16-bit samples.
inline StreamPtr sine_stream(double frequency, double amplitude, int frames, int channels = 2) {
  std::vector<int16_t> samples(size_t(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    double v = amplitude * std::sin(2.0 * M_PI * frequency * i / SAMPLE_RATE);
    for (int c = 0; c < channels; ++c)
      samples[size_t(i) * channels + c] = int16_t(std::lround(v * 32767.0));
  }
  return std::make_shared<const Stream>(samples, channels);
}

// A constant level (a step), handy to see exactly when something starts.
inline StreamPtr dc_stream(double level, int frames) {
  std::vector<int16_t> samples(size_t(frames) * 2, int16_t(std::lround(level * 32767.0)));
  return std::make_shared<const Stream>(samples, 2);
}

struct Rendered {
  std::vector<float> left, right;
  size_t size() const { return left.size(); }
};

// Renders `frames` frames in calls of `chunk` frames, split into channels.
inline Rendered render(Mixer& mixer, int frames, int chunk = 256) {
  Rendered out;
  std::vector<float> buffer(size_t(chunk) * 2);
  for (int done = 0; done < frames; done += chunk) {
    int n = std::min(chunk, frames - done);
    mixer.render(buffer.data(), n);
    for (int i = 0; i < n; ++i) {
      out.left.push_back(buffer[2 * i]);
      out.right.push_back(buffer[2 * i + 1]);
    }
  }
  return out;
}

// Multiplies by a gain, at once (no smoothing), so a test sees the exact block it took effect.
class TestGain final : public Effect {
 public:
  std::string_view kind() const override { return "TestGain"; }
  std::span<const ParamInfo> params() const override {
    static const ParamInfo infos[] = {{"gain", 0.0f, 4.0f, 1.0f}};
    return infos;
  }
  void prepare(float, int) override {}
  void reset() override { ++resets; }
  void set_param(int, float value) override { gain = value; }
  void process(float* l, float* r, int frames) override {
    for (int i = 0; i < frames; ++i) {
      l[i] *= gain;
      r[i] *= gain;
    }
  }
  float gain = 1.0f;
  int resets = 0;
};

// A feedback echo with its delay line sized in prepare(): has a tail that reset() must clear.
class TestEcho final : public Effect {
 public:
  std::string_view kind() const override { return "TestEcho"; }
  std::span<const ParamInfo> params() const override {
    static const ParamInfo infos[] = {{"feedback", 0.0f, 0.9f, 0.5f}};
    return infos;
  }
  void prepare(float sample_rate, int) override {
    line_.assign(size_t(sample_rate * 0.25f) * 2, 0.0f);
  }
  void reset() override {
    std::fill(line_.begin(), line_.end(), 0.0f);
    at_ = 0;
  }
  void set_param(int, float value) override { feedback_ = value; }
  void process(float* l, float* r, int frames) override {
    for (int i = 0; i < frames; ++i) {
      float* slot = &line_[at_];
      float el = slot[0], er = slot[1];
      slot[0] = l[i] + el * feedback_;
      slot[1] = r[i] + er * feedback_;
      l[i] += el;
      r[i] += er;
      at_ = (at_ + 2) % line_.size();
    }
  }

 private:
  std::vector<float> line_;
  size_t at_ = 0;
  float feedback_ = 0.5f;
};

// Where the first non-zero sample is, or -1.
inline int first_sound(const std::vector<float>& x, float threshold = 1e-6f) {
  for (size_t i = 0; i < x.size(); ++i)
    if (std::fabs(x[i]) > threshold) return int(i);
  return -1;
}

// Frequency of a steady tone from its rising zero crossings (interpolated).
inline double zero_crossing_frequency(const std::vector<float>& x, size_t from, size_t to) {
  double first = -1, last = -1;
  int count = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
      double t = double(i - 1) + x[i - 1] / double(x[i - 1] - x[i]);
      if (first < 0)
        first = t;
      else
        ++count;
      last = t;
    }
  }
  return count > 0 ? count * SAMPLE_RATE / (last - first) : 0.0;
}

}  // namespace tavrin::audio::testing
