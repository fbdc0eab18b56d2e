#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_limits.h"
#include "platform/audio/engine/voice_render.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sample_player.h"
#include "tests/platform/audio/audio_fixture.h"
#include "tests/support/signal.h"

namespace tavrin::audio {
namespace {

constexpr int FFT_SIZE = 65536;
constexpr int SETTLE = 2000;  // output frames skipped at the start (the onset of the sine)

// Blackman-Harris (4 terms): side lobes 92 dB down, so spurs near -80 dB stand out.
std::vector<double> spectrum_db(const std::vector<float>& x, size_t from) {
  std::vector<double> re(FFT_SIZE), im(FFT_SIZE, 0.0);
  for (int n = 0; n < FFT_SIZE; ++n) {
    double t = 2.0 * M_PI * n / (FFT_SIZE - 1);
    double w =
        0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
    re[n] = x[from + n] * w;
  }
  test::fft(re, im);
  std::vector<double> db(FFT_SIZE / 2 + 1);
  for (size_t k = 0; k < db.size(); ++k) db[k] = test::to_db(std::hypot(re[k], im[k]) + 1e-300);
  return db;
}

struct ToneAndSpurs {
  double tone_db;
  double worst_spur_db;  // relative to the tone
  double spur_hz;
};

ToneAndSpurs measure(const std::vector<float>& out, double tone_hz) {
  std::vector<double> db = spectrum_db(out, SETTLE);
  int tone_bin = int(std::lround(tone_hz * FFT_SIZE / SAMPLE_RATE));
  double tone = -1e9;
  for (int k = tone_bin - 3; k <= tone_bin + 3; ++k) tone = std::max(tone, db[k]);
  ToneAndSpurs r{tone, -1e9, 0.0};
  for (int k = 8; k < int(db.size()); ++k) {
    if (std::abs(k - tone_bin) <= 12) continue;
    if (db[k] - tone > r.worst_spur_db) {
      r.worst_spur_db = db[k] - tone;
      r.spur_hz = k * double(SAMPLE_RATE) / FFT_SIZE;
    }
  }
  return r;
}

std::vector<float> play_at(const StreamPtr& sound, double scale) {
  Mixer mixer;
  SamplePlayer player(mixer);
  player.set_stream(sound);
  player.set_pitch_scale(scale);
  player.play(0.37 / SAMPLE_RATE);  // off the sample grid, so even scale 1 interpolates
  return testing::render(mixer, SETTLE + FFT_SIZE + 100, 735).left;
}

TEST(Resampler, ATonePlayedAtOtherPitchesStaysFreeOfAliasesAndImages) {
  const double tone = SAMPLE_RATE / 8.0;
  StreamPtr sound = testing::sine_stream(tone, 0.5, int((SETTLE + FFT_SIZE + 200) * 3.0) + 100);
  for (double scale : {0.5, 1.5, 3.0, 0.75, 2.5}) {
    SCOPED_TRACE(scale);
    ToneAndSpurs r = measure(play_at(sound, scale), tone * scale);
    RecordProperty("spur_db_at_" + std::to_string(scale), std::to_string(r.worst_spur_db));
    // Heard above 16 kHz (at scale 3) the tone is where the pass band starts giving way to the
    // edge that keeps whatever passes 22.05 kHz from folding back: a few tenths of a dB down.
    const double tolerance_db = tone * scale < 16000.0 ? 0.01 : 0.5;
    EXPECT_NEAR(r.tone_db, measure(play_at(sound, 1.0), tone).tone_db, tolerance_db);
    EXPECT_LT(r.worst_spur_db, -80.0) << "at " << r.spur_hz << " Hz";
  }
}

TEST(Resampler, AHighToneAtMusicalScalesStaysClean) {
  // Scales of equal temperament are no simple ratios, so each frame falls at a new phase
  // between the interpolator's table rows; a tone near the top of the pass band shows the
  // interpolation between them most.
  const double tone = 0.33 * SAMPLE_RATE;
  StreamPtr sound = testing::sine_stream(tone, 0.5, int((SETTLE + FFT_SIZE + 200) * 1.1) + 100);
  for (double semitones : {1.0, -4.0, -7.0}) {
    SCOPED_TRACE(semitones);
    double scale = std::exp2(semitones / 12.0);
    ToneAndSpurs r = measure(play_at(sound, scale), tone * scale);
    EXPECT_LT(r.worst_spur_db, -80.0) << "at " << r.spur_hz << " Hz";
  }
}

TEST(Resampler, NoToneOfTheBandLeavesAnImageOrAliasAtThePitchesOfBendsAndTheWhammy) {
  // Every tone a sample may hold, at pitches from an octave down to an octave up (reaching
  // tables of every width): whatever comes out besides the tone itself (its images below pitch,
  // what folds back past 22.05 kHz above) stays 90 dB under the tone for tones up to 20 kHz and
  // 60 dB under it above (the hats and snares reach there). Measured against the tone as the
  // sample holds it, so a tone played past Nyquist must vanish whole.
  constexpr int SIZE = 32768;
  constexpr double AMPLITUDE = 0.5;
  std::vector<double> tones = {100.0};
  for (double hz = 1000.0; hz <= 20000.0; hz += 1000.0) tones.push_back(hz);
  tones.push_back(20500.0);
  tones.push_back(21000.0);
  for (double scale : {0.5, 0.71, 0.94, 1.0, 1.03, 1.06, 1.24, 1.33, 1.5, 1.78, 1.99, 2.0}) {
    double worst_clean = -400.0, worst_high = -400.0;
    for (double tone : tones) {
      SCOPED_TRACE(::testing::Message() << "pitch " << scale << ", tone " << tone << " Hz");
      StreamPtr sound =
          testing::sine_stream(tone, AMPLITUDE, int((SETTLE + SIZE + 200) * scale) + 200);
      Mixer mixer;
      SamplePlayer player(mixer);
      player.set_stream(sound);
      player.set_pitch_scale(scale);
      player.play(0.37 / SAMPLE_RATE);
      std::vector<float> out = testing::render(mixer, SETTLE + SIZE, 735).left;
      test::Spur spur = test::strongest_spur(
          test::deep_spectrum(std::span<const float>(out).subspan(SETTLE), SIZE), tone * scale);
      double spur_db = test::to_db(spur.amplitude / AMPLITUDE);
      const bool clean = tone <= 20000.0;
      (clean ? worst_clean : worst_high) = std::max(clean ? worst_clean : worst_high, spur_db);
      EXPECT_LT(spur_db, clean ? -90.0 : -60.0) << "at " << spur.frequency << " Hz";
    }
    RecordProperty("worst_spur_db_at_" + std::to_string(scale), std::to_string(worst_clean));
    RecordProperty("worst_spur_db_above_20k_at_" + std::to_string(scale),
                   std::to_string(worst_high));
  }
}

TEST(Resampler, ContentAboveTheNewNyquistIsRemovedNotFoldedBack) {
  // Each tone, played faster, would land at 0.57 of the sample rate or higher: nothing may come
  // out (the top of the pass band's transition may fold back above 19 kHz, partly attenuated).
  struct Case {
    double source_hz, scale;
  };
  for (Case c :
       {Case{0.4 * SAMPLE_RATE, 1.5}, Case{0.3 * SAMPLE_RATE, 2.0}, Case{SAMPLE_RATE / 8.0, 5.0},
        Case{0.24 * SAMPLE_RATE, 2.6}, Case{0.39 * SAMPLE_RATE, 1.47}}) {
    SCOPED_TRACE(c.scale);
    StreamPtr sound =
        testing::sine_stream(c.source_hz, 0.5, int((SETTLE + FFT_SIZE) * c.scale) + 2000);
    std::vector<float> out = play_at(sound, c.scale);
    double residue = test::rms(std::span<const float>(out).subspan(SETTLE, FFT_SIZE));
    double input = 0.5 / std::sqrt(2.0);
    EXPECT_LT(test::to_db(residue / input), -80.0);
  }
}

TEST(Resampler, TonesInThePassBandKeepTheirLevel) {
  // Whatever the scale, what comes out below 14 kHz keeps its level within 0.1 dB.
  struct Case {
    double scale, source_hz;
  };
  for (Case c : {Case{0.5, 13230.0}, Case{1.2, 14000.0 / 1.2}, Case{1.9, 14000.0 / 1.9},
                 Case{3.0, 14000.0 / 3.0}, Case{1.0, 14000.0}}) {
    SCOPED_TRACE(c.scale);
    StreamPtr sound =
        testing::sine_stream(c.source_hz, 0.5, int((SETTLE + FFT_SIZE) * c.scale) + 2000);
    std::vector<float> out = play_at(sound, c.scale);
    double level = test::goertzel_amplitude(std::span<const float>(out).subspan(SETTLE, FFT_SIZE),
                                            c.source_hz * c.scale);
    EXPECT_NEAR(test::to_db(level / 0.5), 0.0, 0.1);
  }
}

// A sine with its own phase per channel, so a mix-up of the channels shows.
StreamPtr two_tone_stream(int frames, int channels) {
  std::vector<int16_t> samples(size_t(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples[size_t(i) * channels + c] =
          int16_t(std::lround(12000.0 * std::sin(2.0 * M_PI * 1234.5 * i / SAMPLE_RATE + c)));
  return std::make_shared<const Stream>(samples, channels);
}

double max_difference(const std::vector<float>& a, const std::vector<float>& b) {
  double worst = a.size() == b.size() ? 0.0 : 1e9;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    worst = std::max(worst, double(std::fabs(a[i] - b[i])));
  return worst;
}

TEST(Resampler, TheSoundDoesNotDependOnTheBlockSizeOrTheChannelCount) {
  // Blocks of odd sizes end between the frames the interpolator handles together; a mono
  // stream goes its own way through it. Neither may change what is heard.
  StreamPtr stereo = two_tone_stream(20000, 2), mono = two_tone_stream(20000, 1);
  for (double scale : {0.5, 0.83, 1.0, 1.37, 1.99, 2.6}) {
    SCOPED_TRACE(scale);
    auto play = [&](const StreamPtr& sound, int chunk) {
      Mixer mixer;
      SamplePlayer player(mixer);
      player.set_stream(sound);
      player.set_pitch_scale(scale);
      player.play(0.37 / SAMPLE_RATE);
      return testing::render(mixer, 6000, chunk);
    };
    testing::Rendered whole = play(stereo, 256), odd = play(stereo, 37);
    EXPECT_NEAR(test::rms(whole.right), 0.26, 0.01);
    EXPECT_LT(max_difference(whole.left, odd.left) + max_difference(whole.right, odd.right), 1e-5);
    testing::Rendered mono_whole = play(mono, 256), mono_odd = play(mono, 37);
    EXPECT_LT(max_difference(mono_whole.left, whole.left), 1e-6);
    EXPECT_EQ(mono_whole.left, mono_whole.right);
    EXPECT_LT(max_difference(mono_odd.left, odd.left), 1e-6);
    EXPECT_EQ(mono_odd.left, mono_odd.right);
  }
}

TEST(Resampler, AStreamWithoutItsOctaveCopiesSoundsTheSameInAnyBlock) {
  // Until its octave-down copies are made a stream plays from its own samples at any rate, so a
  // long block reads more samples than the interpolator widens at once; it must still join them
  // seamlessly, to the stream's end.
  StreamPtr stereo = two_tone_stream(20000, 2), mono = two_tone_stream(20000, 1);
  for (double rate : {2.6, 3.7, 5.3}) {
    SCOPED_TRACE(rate);
    auto play = [&](const StreamPtr& sound, int block) {
      VoiceBlock voice;
      voice.position = 0.37;
      voice.rate = rate;
      testing::Rendered out;
      out.left.assign(8000, 0.0f);
      out.right.assign(8000, 0.0f);
      int done = 0;
      while (int n = render_voice(*sound, voice, out.left.data() + done, out.right.data() + done,
                                  std::min(block, 8000 - done)))
        done += n;
      out.left.resize(size_t(done));
      out.right.resize(size_t(done));
      return out;
    };
    testing::Rendered whole = play(stereo, MAX_BLOCK_FRAMES), odd = play(stereo, 37);
    EXPECT_EQ(whole.size(), size_t(std::ceil((20000 - 0.37) / rate)));
    EXPECT_GT(test::rms(whole.right), 0.2);
    EXPECT_LT(max_difference(whole.left, odd.left) + max_difference(whole.right, odd.right), 1e-5);
    EXPECT_LT(max_difference(play(mono, MAX_BLOCK_FRAMES).left, whole.left), 1e-6);
  }
}

TEST(Resampler, AVolumeChangeRampsEveryFrameOfTheNextBlock) {
  const double target = std::pow(10.0, -12.0 / 20.0);
  for (int channels : {2, 1})
    for (double scale : {0.83, 1.37, 2.6}) {
      SCOPED_TRACE(scale);
      StreamPtr sound = two_tone_stream(20000, channels);
      Mixer steady_mixer, ramped_mixer;
      SamplePlayer steady(steady_mixer), ramped(ramped_mixer);
      for (SamplePlayer* p : {&steady, &ramped}) {
        p->set_stream(sound);
        p->set_pitch_scale(scale);
        p->play(0.37 / SAMPLE_RATE);
      }
      testing::render(steady_mixer, 3000);
      testing::render(ramped_mixer, 3000);
      ramped.set_volume_db(-12.0);
      const int block = 37;  // frames that go in groups and one that goes alone
      testing::Rendered a = testing::render(steady_mixer, block);
      testing::Rendered b = testing::render(ramped_mixer, block);
      for (int i = 0; i < block; ++i) {
        double gain = 1.0 + (target - 1.0) * (i + 1) / block;
        ASSERT_NEAR(b.left[i], gain * a.left[i], 1e-6) << i;
        ASSERT_NEAR(b.right[i], gain * a.right[i], 1e-6) << i;
      }
      a = testing::render(steady_mixer, 1000);
      b = testing::render(ramped_mixer, 1000);
      for (int i = 0; i < 1000; ++i) ASSERT_NEAR(b.left[i], target * a.left[i], 1e-6) << i;
    }
}

TEST(Resampler, VoicesAtManyScalesMixToTheSumOfEachPlayedAlone) {
  // The mixer renders voices in an order of its own choosing; none may be lost or doubled.
  const double scales[] = {0.55, 1.0, 1.21, 0.9, 1.8, 3.3, 1.21, 0.7};
  StreamPtr stereo = two_tone_stream(30000, 2), mono = two_tone_stream(30000, 1);
  auto mix = [&](int only) {
    Mixer mixer;
    mixer.set_bus_count(2);
    std::vector<std::unique_ptr<SamplePlayer>> players;
    for (int v = 0; v < 8; ++v) {
      players.push_back(std::make_unique<SamplePlayer>(mixer));
      players[v]->set_stream(v % 2 ? mono : stereo);
      players[v]->set_pitch_scale(scales[v]);
      players[v]->set_bus(v % 3 == 0 ? 1 : 0);
      players[v]->set_volume_db(-18.0);
      if (only < 0 || only == v) players[v]->play(0.001 * v);
    }
    return testing::render(mixer, 4000, 300);
  };
  testing::Rendered all = mix(-1);
  std::vector<float> sum_l(all.size()), sum_r(all.size());
  for (int v = 0; v < 8; ++v) {
    testing::Rendered one = mix(v);
    for (size_t i = 0; i < all.size(); ++i) {
      sum_l[i] += one.left[i];
      sum_r[i] += one.right[i];
    }
  }
  EXPECT_GT(test::rms(all.left), 0.03);
  EXPECT_LT(max_difference(all.left, sum_l), 1e-5);
  EXPECT_LT(max_difference(all.right, sum_r), 1e-5);
}

}  // namespace
}  // namespace tavrin::audio
