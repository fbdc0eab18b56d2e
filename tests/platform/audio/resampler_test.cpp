#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
    EXPECT_NEAR(r.tone_db, measure(play_at(sound, 1.0), tone).tone_db, 0.01);
    EXPECT_LT(r.worst_spur_db, -80.0) << "at " << r.spur_hz << " Hz";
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

}  // namespace
}  // namespace tavrin::audio
