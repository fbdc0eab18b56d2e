// The string samples as a player hears them: in tune, clean starts and ends, level with
// headroom, natural decay, and the character of each set measured from its spectrum.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "tests/assets/asset_files.h"
#include "tests/support/pitch.h"
#include "tests/support/signal.h"
#include "tests/support/sound_measures.h"

namespace tavrin::test {
namespace {

const std::vector<std::string> ALL_SETS = {"clean",           "clean_mute",      "distortion",
                                           "distortion_harm", "distortion_mute", "nylon",
                                           "nylon_harm",      "nylon_mute",      "steel"};

std::string sample_path(const std::string& set, int string) {
  return string_sample_path(set, string);
}

bool is_muted(const std::string& set) {
  return set.ends_with("_mute");
}

// RMS in dB over consecutive 10 ms frames.
std::vector<double> envelope_db(const Sound& s) {
  const size_t frame = size_t(s.sample_rate / 100);
  std::vector<double> env;
  for (size_t at = 0; at + frame <= s.samples.size(); at += frame)
    env.push_back(to_db(rms(std::span(s.samples).subspan(at, frame))));
  return env;
}

// Seconds from the loudest 10 ms frame to the last frame within 40 dB of it.
double ring_time_40db(const Sound& s) {
  auto env = envelope_db(s);
  if (env.empty()) return 0.0;
  size_t top = size_t(std::max_element(env.begin(), env.end()) - env.begin());
  size_t last = top;
  for (size_t i = top; i < env.size(); ++i)
    if (env[i] > env[top] - 40.0) last = i;
  return double(last - top) / 100.0;
}

// The first second after the attack (a muted note is over well before that).
std::vector<float> sustain_window(const Sound& s, const std::string& set) {
  return is_muted(set) ? excerpt(s, 0.02, 0.4) : excerpt(s, 0.05, 1.05);
}

double partial_db(std::span<const float> x, double hz) {
  return goertzel_db(x, hz);
}

TEST(StringSamples, EverySampleIsInTuneStartsAndEndsSilentAndLeavesHeadroom) {
  for (const auto& set : ALL_SETS) {
    for (int string = 1; string <= 6; ++string) {
      SCOPED_TRACE(sample_path(set, string));
      const Sound s = load_sound(sample_path(set, string));
      ASSERT_EQ(s.sample_rate, 44100);
      ASSERT_GT(s.seconds(), 0.4);

      // Each string is tuned its own few cents off, as on a real guitar.
      const auto window = sustain_window(s, set);
      const double hz = median_pitch(window, 1024);
      const double error = cents_between(hz, open_note_hz(string));
      EXPECT_NEAR(error, 0.0, 5.0) << hz << " Hz";

      const double top = peak(s.samples);
      EXPECT_LT(std::abs(s.samples.front()), 1e-3);
      // The onset ramps in: the first half millisecond stays well below the peak.
      EXPECT_LT(peak(excerpt(s, 0.0, 0.0005)), 0.3 * top);
      EXPECT_LT(std::abs(s.samples.back()), 1e-3);
      EXPECT_LT(rms_dbfs(excerpt(s, s.seconds() - 0.01, s.seconds())), -60.0);

      const double mean =
          std::accumulate(s.samples.begin(), s.samples.end(), 0.0) / double(s.samples.size());
      EXPECT_LT(std::abs(mean), 1e-3);
      // The level is set as the note will be heard, through its set's colour; the file itself
      // never comes near clipping. Harmonics are levelled by loudness (below), so their peaks
      // sit lower.
      const double heard_peak = peak_dbfs(as_heard(set, s.samples));
      EXPECT_GE(heard_peak, set.ends_with("_harm") ? -20.0 : -6.0);
      EXPECT_LE(heard_peak, -3.0);
      EXPECT_LE(peak_dbfs(s.samples), -1.0);

      std::printf("%-28s %+6.2f cents  ring to -40 dB %5.2f s  length %4.2f s\n",
                  sample_path(set, string).c_str(), error, ring_time_40db(s), s.seconds());
    }
  }
}

TEST(StringSamples, PlainStringsRingAtLeastTwoSecondsAndLowStringsLonger) {
  for (const std::string set : {"clean", "nylon", "steel"}) {
    SCOPED_TRACE(set);
    double previous = 0.0;
    for (int string = 1; string <= 6; ++string) {
      const double ring = ring_time_40db(load_sound(sample_path(set, string)));
      EXPECT_GE(ring, 2.0) << "string " << string;
      if (string > 1) {
        EXPECT_GT(ring, previous) << "string " << string;
      }
      previous = ring;
    }
    EXPECT_GT(ring_time_40db(load_sound(sample_path(set, 6))),
              ring_time_40db(load_sound(sample_path(set, 1))) + 1.0);
  }
}

TEST(StringSamples, PalmMutedNotesAreGoneWithinHalfASecond) {
  for (const std::string set : {"clean_mute", "distortion_mute", "nylon_mute"}) {
    for (int string = 1; string <= 6; ++string) {
      SCOPED_TRACE(sample_path(set, string));
      const Sound s = load_sound(sample_path(set, string));
      EXPECT_LT(s.seconds(), 1.0);
      const double top_db = to_db(peak(s.samples));
      EXPECT_LT(to_db(peak(excerpt(s, 0.5, s.seconds()))), top_db - 40.0);
    }
  }
}

TEST(StringSamples, UpperPartialsFadeFasterThanTheFundamental) {
  for (const std::string set : {"clean", "nylon", "steel"}) {
    for (int string = 1; string <= 6; ++string) {
      SCOPED_TRACE(sample_path(set, string));
      const Sound s = load_sound(sample_path(set, string));
      const double f0 = open_note_hz(string);
      const auto early = excerpt(s, 0.1, 0.3), late = excerpt(s, 1.0, 1.2);
      const double fundamental_drop = partial_db(early, f0) - partial_db(late, f0);
      // Upper partials that are clearly present at the start (a pickup or pluck point may
      // silence some).
      double loudest = -400;
      for (int k = 1; k <= 8; ++k) loudest = std::max(loudest, partial_db(early, k * f0));
      std::vector<double> drops;
      for (int k = 4; k <= 8; ++k) {
        const double at_start = partial_db(early, k * f0);
        if (at_start > loudest - 30.0) drops.push_back(at_start - partial_db(late, k * f0));
      }
      ASSERT_FALSE(drops.empty());
      const double mean_drop = std::accumulate(drops.begin(), drops.end(), 0.0) / drops.size();
      EXPECT_GT(mean_drop, fundamental_drop + 3.0);
    }
  }
}

// Partial k relative to the strongest of the first eight, in dB.
double partial_below_strongest_db(std::span<const float> x, double f0, int k) {
  double strongest = -400;
  for (int j = 1; j <= 8; ++j) strongest = std::max(strongest, partial_level_db(x, j * f0, f0 / 6));
  return partial_level_db(x, k * f0, f0 / 6) - strongest;
}

// The strongest partial from the third up, relative to the fundamental, in dB.
double strongest_upper_partial_db(std::span<const float> x, double f0) {
  double strongest = -400;
  for (int k = 3; k * f0 < 15000.0 && k <= 12; ++k)
    strongest = std::max(strongest, partial_db(x, k * f0));
  return strongest - partial_db(x, f0);
}

// Energy below 0.7 f0 relative to the energy around f0, in dB.
double energy_below_fundamental_db(std::span<const float> x, double f0) {
  const int size = 32768;
  const auto spectrum = magnitude_spectrum(x, size);
  double below = 0, at = 0;
  for (int bin = 1; bin < int(spectrum.size()); ++bin) {
    const double hz = bin_frequency(bin, size);
    const double e = spectrum[bin] * spectrum[bin];
    if (hz < 0.7 * f0)
      below += e;
    else if (std::abs(hz - f0) < 0.1 * f0)
      at += e;
  }
  return 10.0 * std::log10((below + 1e-30) / (at + 1e-30));
}

// A finger on a node leaves a bell: the octave, the twelfth and the double octave well under
// the note but there (not a sine and an octave), the rest fading out, nothing below the note.
// Measured as the lowest harmonic sounds, the one at the 12th fret: twice the open string.
TEST(StringSamples, NaturalHarmonicsRingAsBells) {
  for (const std::string set : {"distortion_harm", "nylon_harm"}) {
    for (int string = 1; string <= 6; ++string) {
      SCOPED_TRACE(sample_path(set, string));
      const double f0 = 2.0 * open_note_hz(string);
      const auto harmonic = as_heard(
          set, play_at_pitch(excerpt(load_sound(sample_path(set, string)), 0.0, 2.2), 2.0));
      const auto ringing = std::span(harmonic).subspan(2205, 44100);
      for (int k = 2; k <= 4; ++k) {
        const double db = partial_below_strongest_db(ringing, f0, k);
        EXPECT_GE(db, -25.0) << "partial " << k;
        EXPECT_LE(db, -10.0) << "partial " << k;
      }
      EXPECT_LT(partial_below_strongest_db(ringing, f0, 8), -30.0);
      EXPECT_LT(energy_below_fundamental_db(ringing, f0), -40.0);
      // The ordinary plucked steel string is rich in upper partials.
      const auto plucked = excerpt(load_sound(sample_path("clean", string)), 0.05, 1.05);
      EXPECT_GT(strongest_upper_partial_db(plucked, open_note_hz(string)), -20.0);
    }
  }
}

double share_above_2khz(std::span<const float> x) {
  const int size = 32768;
  const auto spectrum = magnitude_spectrum(x, size);
  double above = 0, all = 0;
  for (int bin = 1; bin < int(spectrum.size()); ++bin) {
    const double e = spectrum[bin] * spectrum[bin];
    all += e;
    if (bin_frequency(bin, size) > 2000.0) above += e;
  }
  return all > 0 ? above / all : 0.0;
}

// A harmonic rings nearly as a sine; at a plucked note's peak it would sound far louder. Over
// the first second it is no louder than the notes it is played beside, and not much quieter.
TEST(StringSamples, HarmonicsAreNoLouderThanTheNotesBesideThem) {
  const struct {
    const char* harmonic;
    std::vector<std::string> notes;
  } pairs[] = {{"nylon_harm", {"clean", "nylon"}}, {"distortion_harm", {"distortion"}}};
  auto heard_rms_db = [](const std::string& set, int string) {
    return rms_dbfs(as_heard(set, excerpt(load_sound(sample_path(set, string)), 0.0, 1.0)));
  };
  for (const auto& p : pairs) {
    for (int string = 1; string <= 6; ++string) {
      SCOPED_TRACE(sample_path(p.harmonic, string));
      const double h = heard_rms_db(p.harmonic, string);
      double quietest = 0.0;
      for (const std::string& note : p.notes)
        quietest = std::min(quietest, heard_rms_db(note, string));
      EXPECT_LE(h, quietest + 0.1);
      EXPECT_GE(h, quietest - 8.0);
    }
  }
}

TEST(StringSamples, DistortionAddsHighHarmonicsToTheCleanString) {
  for (int string = 1; string <= 6; ++string) {
    SCOPED_TRACE(string);
    const double clean = share_above_2khz(
        as_heard("clean", excerpt(load_sound(sample_path("clean", string)), 0.05, 1.0)));
    const double driven = share_above_2khz(
        as_heard("distortion", excerpt(load_sound(sample_path("distortion", string)), 0.05, 1.0)));
    EXPECT_GT(driven, 1.5 * clean) << "clean " << clean << ", distortion " << driven;
  }
}

}  // namespace
}  // namespace tavrin::test
