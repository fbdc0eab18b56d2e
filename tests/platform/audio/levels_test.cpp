// Where float sound meets 16 bits and full scale: the conversion, the safety limiter on
// "Master", and a capture that hears more than full scale.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/audio/capture.h"
#include "platform/audio/dsp/pcm.h"
#include "platform/audio/format/wav.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#include "tests/platform/audio/audio_fixture.h"
#include "tests/support/signal.h"

namespace tavrin::audio {
namespace {

using testing::render;

TEST(SixteenBits, EverySampleComesBackThroughFloatUnchanged) {
  for (int s = -32768; s <= 32767; ++s) {
    ASSERT_EQ(float_to_pcm16(pcm16_to_float(int16_t(s))), s);
  }
}

TEST(SixteenBits, PastFullScaleItClipsInsteadOfWrapping) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float in;
    int16_t out;
  } cases[] = {
      {1.0f, 32767},           {1.5f, 32767},   {40.0f, 32767},   {inf, 32767},
      {-1.0f, -32768},         {-1.5f, -32768}, {-40.0f, -32768}, {-inf, -32768},
      {std::nanf(""), -32768}, {0.0f, 0},       {0.5f, 16384},    {-0.5f, -16384},
  };
  for (const auto& c : cases) EXPECT_EQ(float_to_pcm16(c.in), c.out) << c.in;
}

TEST(SixteenBits, TheOctaveCopiesOfAFullScaleSoundClipInsteadOfWrapping) {
  // A full-scale square: the copies' low-pass rings past full scale beside every edge, where a
  // copy that wrapped around would turn the crest into a loud click of the other sign.
  constexpr int HALF = 256;
  std::vector<int16_t> samples(20 * HALF);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / HALF) % 2 ? -32768 : 32767;
  Stream square(samples, 1);
  square.ensure_levels_for(8.0);
  for (int l = 1; l <= 3; ++l) {
    SCOPED_TRACE(l);
    const StreamLevel* level = square.level(l);
    ASSERT_NE(level, nullptr);
    const int half = HALF >> l;
    int crests = 0;
    for (int64_t i = half; i < level->frames - half; ++i) {
      // In half periods of the square, an edge at every whole number.
      const double at = (double(i) * double(1 << l) + 0.5) / HALF;
      const int sign = int(std::floor(at)) % 2 ? -1 : 1;
      const int v = level->channel(0)[i];
      if (std::fabs(at - std::round(at)) * half >= 1.5) {
        ASSERT_GT(v * sign, 0) << i;
      }
      crests += std::abs(v) >= 32700;
    }
    EXPECT_GT(crests, level->frames / 3);
  }
}

// A stereo stream from float frames, at 16 bits as every sound is.
StreamPtr stream_of(const std::vector<float>& left, const std::vector<float>& right) {
  std::vector<int16_t> pcm;
  for (size_t i = 0; i < left.size(); ++i) {
    pcm.push_back(float_to_pcm16(left[i]));
    pcm.push_back(float_to_pcm16(right[i]));
  }
  return std::make_shared<const Stream>(pcm, 2);
}

TEST(MasterLimiter, JustUnderTheKneeEverySampleIsLeftAlone) {
  // -3.1 dBFS peaks on both sides, a tone and a noise: transparent means bit for bit.
  const double level = std::pow(10.0, -3.1 / 20.0);
  std::vector<float> tone = test::sine(997.0f, float(level), 44100);
  std::vector<float> noise = test::white_noise(44100, float(level), 7);
  Mixer mixer;
  SamplePlayer player(mixer);
  StreamPtr sound = stream_of(tone, noise);
  ASSERT_GT(sound->sample(0, 11), 0.99 * level);  // the peaks are really there
  player.set_stream(sound);
  player.play();
  auto out = render(mixer, 44100, 735);
  for (int i = 0; i < 44100; ++i) {
    ASSERT_EQ(out.left[i], sound->sample(0, i)) << i;
    ASSERT_EQ(out.right[i], sound->sample(1, i)) << i;
  }
}

TEST(MasterLimiter, NothingLeavesMasterAboveItsCeiling) {
  const int n = 44100;
  std::mt19937 random(3);
  std::uniform_real_distribution<float> loud(-10.0f, 10.0f);
  std::vector<float> square(n), noise(n), spikes(n, 0.0f), silence(n, 0.0f), ramp(n);
  for (int i = 0; i < n; ++i) {
    square[size_t(i)] = (i / 50) % 2 ? 1.0f : -1.0f;
    noise[size_t(i)] = loud(random);
    ramp[size_t(i)] = 4.0f * float(i) / n;
  }
  for (int i = 300; i < n; i += 4410) spikes[size_t(i)] = 1.0f;
  const struct {
    const char* what;
    std::vector<float> left, right;
    double gain_db;  // the bus volume that pushes the sound up
  } cases[] = {
      {"full-scale square", square, square, 0.0},
      {"noise at +20 dB", noise, noise, 0.0},
      {"single-sample spikes at +24 dB", spikes, spikes, 24.0},
      {"one side only", square, silence, 12.0},
      {"a slow ramp to +24 dB", ramp, ramp, 12.0},
  };
  const double ceiling = std::pow(10.0, -0.3 / 20.0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Mixer mixer;
    mixer.set_bus_count(2);
    mixer.set_bus_volume_db(1, c.gain_db);
    // The same sound on a bus and on "Master" itself: sums past full scale as a strum does.
    SamplePlayer on_bus(mixer), direct(mixer);
    on_bus.set_stream(stream_of(c.left, c.right));
    on_bus.set_bus(1);
    direct.set_stream(stream_of(c.left, c.right));
    on_bus.play();
    direct.play();
    auto out = render(mixer, n, 256);
    EXPECT_LE(test::peak(out.left), ceiling);
    EXPECT_LE(test::peak(out.right), ceiling);
    // Limited, not muted.
    EXPECT_GT(test::peak(out.left), 0.8 * ceiling);
  }
}

TEST(MixerCapture, ASoundPastFullScaleIsClippedInTheTakeNotWrapped) {
  // "Recording" sits before the limiter on "Master", so its tap hears overs.
  Mixer mixer;
  mixer.set_bus_count(3);
  mixer.set_bus_name(2, "Recording");
  Capture* tap = mixer.get_bus_capture(2, mixer.add_bus_capture(2));
  mixer.set_bus_send(1, "Recording");
  mixer.set_bus_volume_db(1, 12.0);
  SamplePlayer player(mixer);
  player.set_stream(testing::sine_stream(220.0, 0.9, 44100));
  player.set_bus(1);
  tap->set_recording_active(true);
  player.play();
  for (int frame = 0; frame < 20; ++frame) {
    render(mixer, 735);
    mixer.process_main_thread();
  }
  tap->set_recording_active(false);
  StreamPtr take = tap->get_recording();
  ASSERT_TRUE(take);
  ASSERT_EQ(take->frames(), 20 * 735);
  // Past the first block (the bus volume glides in), the tone's crests sit flat at full scale
  // and its sign never flips where it should not.
  int at_full_scale = 0;
  for (int64_t i = 256; i < take->frames(); ++i) {
    const float v = take->sample(0, i);
    const double wanted = std::sin(2.0 * M_PI * 220.0 * double(i) / SAMPLE_RATE);
    if (std::fabs(wanted) > 0.5) {
      ASSERT_GT(v * wanted, 0.0) << i;
    }
    if (std::fabs(v) >= 32767.0f / 32768.0f) ++at_full_scale;
  }
  EXPECT_GT(at_full_scale, take->frames() / 3);
}

}  // namespace
}  // namespace tavrin::audio
