// The measuring instruments the sample tests rely on, against sounds whose answer is known:
// decays of set length, a string-like tone with a noise burst of set share, beats that sweep
// and beats that do not, band shares, the player's pitch change, a hiss of set level; and the
// player's colour stage itself.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "scenes/global/tone_colours.h"
#include "tests/assets/asset_files.h"
#include "tests/support/signal.h"
#include "tests/support/sound_measures.h"

namespace tavrin::test {
namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr double RATE = 44100.0;

struct Partial {
  double hz, amplitude, t60;
  double phase = 0.0;
};

// A sum of decaying sines from `start_s` on, rounded to 16 bits as a sample file holds it.
std::vector<float> tone(const std::vector<Partial>& partials, double seconds,
                        double start_s = 0.0) {
  std::vector<float> x(size_t(seconds * RATE), 0.0f);
  for (size_t n = size_t(start_s * RATE); n < x.size(); ++n) {
    const double t = double(n) / RATE - start_s;
    double v = 0.0;
    for (const Partial& p : partials)
      v += p.amplitude * std::pow(0.001, t / p.t60) * std::sin(TWO_PI * p.hz * t + p.phase);
    x[n] = float(std::round(v * 32767.0) / 32767.0);
  }
  return x;
}

// Partials of f0 falling 1/k, with fixed scattered phases, each dying sooner than the last.
std::vector<Partial> string_like(double f0, int count, double t60 = 6.0) {
  std::vector<Partial> p;
  for (int k = 1; k <= count; ++k) p.push_back({k * f0, 0.2 / k, t60 / std::sqrt(k), 1.7 * k * k});
  return p;
}

TEST(SoundMeasures, DecayTimesAreReadFromTheLevelTrack) {
  for (double t60 : {1.5, 6.0, 20.0}) {
    for (double hz : {110.0, 990.0}) {
      SCOPED_TRACE(testing::Message() << hz << " Hz, T60 " << t60 << " s");
      // A neighbour 110 Hz away and the file's rounding do not disturb the reading.
      const auto x = tone({{hz, 0.3, t60}, {hz + 110.0, 0.3, 3.0}}, 12.0);
      EXPECT_NEAR(decay_t60(x, hz, 0.3, 10.0), t60, 0.05 * t60);
    }
  }
  // A partial gone in a few frames is too short to read.
  EXPECT_EQ(decay_t60(tone({{2000.0, 0.3, 0.1}}, 3.0), 2000.0, 0.3, 2.5), 0.0);
}

TEST(SoundMeasures, PluckNoiseIsWhatTheStringsLaterSoundCannotForetell) {
  const double f0 = 110.0;
  // The string is let go 2 ms after the burst starts, as a pick rubs before it slips off.
  const auto string = tone(string_like(f0, 40), 1.0, 0.002);
  EXPECT_LT(pluck_noise_share_db(string, f0), -35.0);
  for (double share_db : {-25.0, -18.0, -12.0}) {
    SCOPED_TRACE(share_db);
    std::vector<float> burst = white_noise(int(0.012 * RATE), 1.0f, 7);
    for (size_t n = 0; n < burst.size(); ++n)
      burst[n] *= float(std::exp(-double(n) / (0.004 * RATE)));
    const double window = 0.03 * RATE;
    const double string_energy = energy(std::span(string).subspan(0, size_t(window)));
    const double share = std::pow(10.0, share_db / 10.0);
    const double gain = std::sqrt(share * string_energy / ((1.0 - share) * energy(burst)));
    std::vector<float> plucked = string;
    for (size_t n = 0; n < burst.size(); ++n) plucked[n] += float(gain * burst[n]);
    EXPECT_NEAR(pluck_noise_share_db(plucked, f0), share_db, 1.5);
  }
}

TEST(SoundMeasures, ASweepingNotchIsToldFromASteadyShimmer) {
  const double f0 = 164.8;
  auto partials_of = [&](double ratio, double offset_hz, double level) {
    std::vector<Partial> p;
    for (int k = 1; k <= 12; ++k) p.push_back({k * f0 * ratio + offset_hz, level / k, 8.0});
    return p;
  };
  auto dips_of = [&](const std::vector<float>& x) {
    std::vector<Dip> dips;
    for (int k = 1; k <= 12; ++k)
      for (const Dip& d : track_dips(component_track(x, k * f0, 0.1, 4.0), k * f0, 6.0))
        dips.push_back(d);
    return dips;
  };
  auto with = [&](double ratio, double offset_hz) {
    auto p = partials_of(1.0, 0.0, 0.2);
    for (const Partial& q : partials_of(ratio, offset_hz, 0.14)) p.push_back(q);
    return tone(p, 4.5);
  };
  // A copy two cents sharp beats ever faster up the spectrum: its notch sweeps as 1/t.
  const auto sweeping = dips_of(with(std::pow(2.0, 2.0 / 1200.0), 0.0));
  EXPECT_GE(sweeping_notch_components(sweeping), 5);
  // A copy 0.4 Hz up on every partial beats at one rate everywhere.
  EXPECT_LT(sweeping_notch_components(dips_of(with(1.0, 0.4))), 3);
  // A plain decay has no dips at all.
  EXPECT_TRUE(dips_of(tone(partials_of(1.0, 0.0, 0.2), 4.5)).empty());
}

TEST(SoundMeasures, SharesCentroidsAndTheFloorReadKnownSpectra) {
  const auto noise = white_noise(44100, 0.5f, 3);
  EXPECT_NEAR(band_share_db(noise, 11025.0, 22050.0), -3.0, 0.3);
  EXPECT_NEAR(spectral_centroid_hz(noise), 11025.0, 300.0);
  const auto two = tone({{1000.0, 0.3, 1e6}, {3000.0, 0.3, 1e6}}, 0.5);
  EXPECT_NEAR(spectral_centroid_hz(two), 2000.0, 60.0);
  EXPECT_NEAR(band_share_db(two, 2000.0, 4000.0), -3.0, 0.3);
  // An attack at the very start of the excerpt counts in full.
  auto click = tone({{500.0, 0.3, 1e6}}, 0.1);
  for (int n = 0; n < 40; ++n) click[size_t(n)] += n % 2 ? 0.5f : -0.5f;
  EXPECT_GT(band_share_db(click, 15000.0, 22050.0), -20.0);

  // A held note over a hiss 70 dB under its peak.
  auto held = tone(string_like(110.0, 30, 1e6), 3.0);
  const double top = peak(held);
  const auto hiss = white_noise(int(held.size()), 1.0f, 11);
  const double hiss_rms = top * from_db(-70.0);
  for (size_t n = 0; n < held.size(); ++n) held[n] += float(hiss_rms * std::sqrt(3.0) * hiss[n]);
  EXPECT_NEAR(noise_floor_db(held, 110.0), -70.0, 1.5);
}

TEST(SoundMeasures, ThePitchChangeMovesTheNoteAndFoldsNothingBack) {
  const auto a = tone({{440.0, 0.5, 1e6}}, 1.0);
  const auto up = play_at_pitch(a, 2.0);
  EXPECT_NEAR(up.size(), a.size() / 2.0, 1.0);
  EXPECT_NEAR(partial_frequency(up, 880.0, 1), 880.0, 0.5);
  EXPECT_NEAR(partial_level_db(up, 880.0, 20.0), to_db(0.5), 0.5);
  // 15 kHz would land at 30 kHz, above what the output can hold: it must vanish, not fold.
  const auto top = play_at_pitch(tone({{15000.0, 0.5, 1e6}}, 1.0), 2.0);
  EXPECT_LT(rms_dbfs(std::span(top).subspan(2000, 18000)), -80.0);
}

// The stage the player will run: stable for every set, and a reset voice starts afresh.
TEST(ToneColourStage, EverySetsColourSettlesAndAResetStageRepeatsItself) {
  for (const std::string set : {"clean", "clean_mute", "distortion", "distortion_harm",
                                "distortion_mute", "nylon", "nylon_harm", "nylon_mute", "steel"}) {
    SCOPED_TRACE(set);
    audio::FilterChain stage;
    stage.set(app::tone_colour_for_set(set), RATE);
    std::vector<float> x = impulse(int(RATE), 0);
    stage.process(x.data(), int(x.size()));
    EXPECT_LT(peak(std::span(x).subspan(size_t(0.5 * RATE))), 1e-6);
    EXPECT_GT(peak(x), 0.1);
    std::vector<float> again = impulse(int(RATE), 0);
    stage.reset();
    stage.process(again.data(), int(again.size()));
    EXPECT_EQ(again, x);
  }
  // The harmonics carry their own colour: they pass untouched.
  audio::FilterChain none;
  none.set(app::tone_colour_for_set("nylon_harm"), RATE);
  EXPECT_FLOAT_EQ(none.process(0.25f), 0.25f);
}

}  // namespace
}  // namespace tavrin::test
