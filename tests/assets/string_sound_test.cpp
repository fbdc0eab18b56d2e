// The plucked string sets measured against what recorded guitars do: how long their partials
// ring, that no partial falls into a hole, the noise of the pluck, strings that are each their
// own, a tone colour that stays put up the neck, and palm mutes that stop. Notes are measured
// as the player will sound them (pitch change, then the set's colour) wherever that matters.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/assets/asset_files.h"
#include "tests/support/pitch.h"
#include "tests/support/signal.h"
#include "tests/support/sound_measures.h"

namespace tavrin::test {
namespace {

const std::vector<std::string> RINGING_SETS = {"clean", "nylon", "steel"};

// The shape 0 2 2 1 0 0 from the low E up, by string number.
constexpr std::array<int, 7> E_MAJOR_FRETS = {0, 0, 0, 1, 2, 2, 0};
constexpr double STRUM_GAP_S = 0.015;

double fret_scale(int fret) {
  return std::pow(2.0, fret / 12.0);
}

// The first `seconds` of a note of a string `fret` frets up, as heard (its sample at that pitch,
// then its colour), the cut faded.
std::vector<float> heard_note(const std::string& set, int string, int fret, double seconds) {
  const Sound s = load_string_sample(set, string);
  const double scale = fret_scale(fret);
  return fade_out_cut(as_heard(set, play_at_pitch(excerpt(s, 0.0, seconds * scale), scale)));
}

std::vector<float> strummed_e_major(const std::string& set, double seconds) {
  std::vector<Part> parts;
  for (int string = 6; string >= 1; --string)
    parts.push_back({heard_note(set, string, E_MAJOR_FRETS[size_t(string)], seconds),
                     (6 - string) * STRUM_GAP_S});
  return mix(parts);
}

// Partials 1..count of an open string: where they are and how loud, early in the note.
struct Partials {
  std::vector<double> hz, db;  // index k for partial k; index 0 unused
  double strongest_db = -400;
};
Partials partials(const Sound& s, int string, int count) {
  const double f0 = open_note_hz(string);
  const auto early = excerpt(s, 0.05, 0.55);
  Partials p;
  p.hz.assign(size_t(count) + 1, 0.0);
  p.db.assign(size_t(count) + 1, -400.0);
  for (int k = 1; k <= count; ++k) {
    p.hz[size_t(k)] = partial_frequency(early, f0, k);
    p.db[size_t(k)] = partial_level_db(early, p.hz[size_t(k)], f0 / 6);
    p.strongest_db = std::max(p.strongest_db, p.db[size_t(k)]);
  }
  return p;
}

// Decays are read from 0.3 s to 2 s before the end (the last 1.5 s fade out); a partial that is
// gone within a second is read from the start in shorter frames.
double partial_t60(const Sound& s, const Partials& p, int k) {
  const double t60 = decay_t60(s.samples, p.hz[size_t(k)], 0.3, s.seconds() - 2.0);
  return t60 > 0 && t60 < 3.0 ? decay_t60(s.samples, p.hz[size_t(k)], 0.1, 3.0, 0.1) : t60;
}

TEST(StringSound, PartialsRingAsLongAsOnRecordedGuitars) {
  const struct {
    const char* set;
    double partial7_s, fundamental_s;
  } low_e[] = {{"clean", 6.0, 12.0}, {"nylon", 4.0, 12.0}, {"steel", 6.0, 12.0}};
  for (const auto& c : low_e) {
    SCOPED_TRACE(c.set);
    const Sound s = load_string_sample(c.set, 6);
    const Partials p = partials(s, 6, 7);
    const double t1 = partial_t60(s, p, 1), t7 = partial_t60(s, p, 7);
    std::printf("%-6s E2: T60 fundamental %5.1f s, partial 7 %5.1f s\n", c.set, t1, t7);
    EXPECT_GE(t7, c.partial7_s);
    EXPECT_GE(t1, c.fundamental_s);
  }
  // Higher partials still die sooner, in order (those clearly there at the start).
  for (const auto& set : RINGING_SETS) {
    for (int string = 1; string <= 6; ++string) {
      SCOPED_TRACE(string_sample_path(set, string));
      const Sound s = load_string_sample(set, string);
      const Partials p = partials(s, string, 12);
      double previous = 1e9;
      int read = 0;
      for (int k : {1, 2, 3, 5, 7, 10, 12}) {
        if (p.db[size_t(k)] < p.strongest_db - 30.0) continue;
        const double t60 = partial_t60(s, p, k);
        if (t60 == 0.0) continue;  // gone too soon to read
        EXPECT_LT(t60, previous * 1.05) << "partial " << k;
        previous = t60;
        ++read;
      }
      EXPECT_GE(read, 4);
    }
  }
}

TEST(StringSound, AFretTwelveNoteRingsOnAndAHeldChordKeepsItsLevel) {
  for (const auto& set : RINGING_SETS) {
    for (int string = 1; string <= 6; ++string) {
      SCOPED_TRACE(string_sample_path(set, string));
      const double seconds = load_string_sample(set, string).seconds();
      EXPECT_GE(seconds, 12.0);
      EXPECT_LE(seconds, 16.0);
    }
  }
  // The open sample at twice its pitch plays out in half the time.
  const struct {
    const char* set;
    int string;
    double fall_40db_s;
  } fret12[] = {{"clean", 6, 5.0}, {"clean", 1, 3.0}, {"steel", 6, 5.0}, {"steel", 1, 3.0}};
  for (const auto& c : fret12) {
    SCOPED_TRACE(string_sample_path(c.set, c.string));
    const double fall = time_to_fall(heard_note(c.set, c.string, 12, 10.0), 40.0);
    std::printf("%-6s string %d fret 12: -40 dB after %.2f s\n", c.set, c.string, fall);
    EXPECT_GE(fall, c.fall_40db_s);
  }
  for (const auto& set : RINGING_SETS) {
    SCOPED_TRACE(set);
    const auto chord = strummed_e_major(set, 3.5);
    double top = -400;
    for (double at = 0.0; at < 0.3; at += 0.01)
      top = std::max(top, rms_dbfs(std::span(chord).subspan(size_t(at * 44100), 4410)));
    const double lost = top - rms_dbfs(std::span(chord).subspan(size_t(3.0 * 44100), 4410));
    std::printf("%-6s E major held: %.1f dB lost after 3 s\n", set.c_str(), lost);
    EXPECT_LE(lost, 20.0);
    EXPECT_GE(lost, 5.0);  // it does decay
  }
}

// A pick or pickup at a node of a partial (a fifth of the string silences partials 5, 10, 15)
// leaves a hole; real ones sit off the nodes and have a width.
TEST(StringSound, NoPartialFallsIntoAHole) {
  for (const auto& set : RINGING_SETS) {
    for (int string = 1; string <= 6; ++string) {
      SCOPED_TRACE(string_sample_path(set, string));
      const Partials p = partials(load_string_sample(set, string), string, 15);
      for (int k = 2; k <= 14; ++k) {
        const double neighbours = 0.5 * (p.db[size_t(k) - 1] + p.db[size_t(k) + 1]);
        EXPECT_GT(p.db[size_t(k)], neighbours - 20.0) << "partial " << k;
      }
    }
  }
}

TEST(StringSound, APluckCarriesItsOwnNoise) {
  for (const auto& set : RINGING_SETS) {
    for (int string = 1; string <= 6; ++string) {
      SCOPED_TRACE(string_sample_path(set, string));
      const Sound s = load_string_sample(set, string);
      const double noise =
          pluck_noise_share_db(s.samples, open_note_hz(string), 0.03,
                               [&](std::vector<float> x) { return as_heard(set, std::move(x)); });
      std::printf("%-24s noise in the first 30 ms %6.1f dB\n",
                  string_sample_path(set, string).c_str(), noise);
      EXPECT_GE(noise, -25.0);
      EXPECT_LE(noise, -15.0);
    }
  }
  // The nail makes the classical attack bright, as on recorded ones, without a hiss up to the
  // top. The attack is the first 20 ms as heard from the onset (the first sample within 30 dB
  // of the peak), its last 2 ms faded out. Its centroid weighs each 172 Hz band (Hann frames of
  // 256 samples, 64 apart, over the whole attack) by its amplitude, the square root of its
  // energy: sum(f A) / sum(A), which hears a faint top far more than a power weighting does.
  for (int string = 1; string <= 6; ++string) {
    SCOPED_TRACE(string);
    const auto attack =
        attack_excerpt(as_heard("nylon", load_string_sample("nylon", string).samples), 0.02);
    const double top = band_share_db(attack, 4000.0, 22050.0);
    const double centroid = spectral_centroid_hz(attack, Weighting::AMPLITUDE);
    std::printf(
        "nylon string %d attack: %.1f dB above 4 kHz, centroid %.0f Hz (by power %.0f Hz)\n",
        string, top, centroid, spectral_centroid_hz(attack));
    EXPECT_GE(top, -15.0);
    EXPECT_LE(top, -12.0);
    EXPECT_GE(centroid, 1900.0);
    EXPECT_LE(centroid, 2500.0);
  }
}

// The strings of a guitar are each tuned a little off, each its own way, and the second plane
// of each beats at its own slow rate on all its partials at once: nothing sweeps.
TEST(StringSound, EveryStringIsItsOwn) {
  for (const auto& set : RINGING_SETS) {
    SCOPED_TRACE(set);
    std::vector<double> cents;
    for (int string = 1; string <= 6; ++string) {
      const Sound s = load_string_sample(set, string);
      cents.push_back(
          cents_between(median_pitch(excerpt(s, 0.05, 1.05), 1024), open_note_hz(string)));
      EXPECT_LE(std::abs(cents.back()), 5.0) << "string " << string;
      // No partial of the note dips as a notch goes by.
      const Partials p = partials(s, string, 12);
      for (int k = 1; k <= 12; ++k) {
        if (p.db[size_t(k)] < p.strongest_db - 30.0) continue;
        const auto dips =
            track_dips(component_track(s.samples, p.hz[size_t(k)], 0.1, 4.0), p.hz[size_t(k)], 6.0);
        EXPECT_TRUE(dips.empty()) << "string " << string << " partial " << k << " dips "
                                  << dips.front().depth_db << " dB at " << dips.front().seconds
                                  << " s";
      }
    }
    const auto [low, high] = std::minmax_element(cents.begin(), cents.end());
    EXPECT_LT(*low, 0.0);
    EXPECT_GT(*high, 0.0);
    EXPECT_GE(*high - *low, 2.0);

    // Across a strum, no notch runs down through the partials of the notes as 1/t.
    const auto strum = strummed_e_major(set, 4.0);
    const auto early = excerpt({strum, 44100}, 0.1, 1.0);
    std::vector<double> components;
    for (int string = 1; string <= 6; ++string) {
      const double f = open_note_hz(string) * fret_scale(E_MAJOR_FRETS[size_t(string)]);
      for (int k = 1; k * f < 3000.0; ++k) {
        const double hz = partial_frequency(early, f, k);
        if (std::none_of(components.begin(), components.end(),
                         [&](double c) { return std::abs(c - hz) < 3.0; }))
          components.push_back(hz);
      }
    }
    std::vector<Dip> dips;
    for (double hz : components)
      for (const Dip& d : track_dips(component_track(strum, hz, 0.1, 3.5), hz, 6.0))
        dips.push_back(d);
    EXPECT_LT(sweeping_notch_components(dips), 5);
  }
}

// The body, pickup and cabinet are fixed in Hz: a note twelve frets up has about as much top
// as the open string, on every set a fretted note may play, and the low E keeps its weak
// fundamental under its second and third partials, as a speaker leaves it.
TEST(StringSound, ToneColourStaysPutUpTheNeck) {
  for (const std::string set :
       {"clean", "clean_mute", "distortion", "distortion_mute", "nylon", "nylon_mute", "steel"}) {
    for (int string = 1; string <= 6; ++string) {
      SCOPED_TRACE(string_sample_path(set, string));
      const double open = band_share_db(heard_note(set, string, 0, 1.0), 10000.0, 16000.0);
      const double fret12 = band_share_db(heard_note(set, string, 12, 1.0), 10000.0, 16000.0);
      std::printf("%-24s 10-16 kHz open %6.1f dB, fret 12 %6.1f dB\n",
                  string_sample_path(set, string).c_str(), open, fret12);
      EXPECT_LE(fret12 - open, 6.0);
    }
  }
  const Sound low_e = load_string_sample("clean", 6);
  const auto heard = as_heard("clean", excerpt(low_e, 0.05, 1.05));
  const double f0 = open_note_hz(6);
  std::vector<double> db;
  for (int k = 1; k <= 3; ++k)
    db.push_back(partial_level_db(heard, partial_frequency(heard, f0, k), f0 / 6));
  std::printf("clean E2 as heard: partial 2 %+.1f dB, partial 3 %+.1f dB over the fundamental\n",
              db[1] - db[0], db[2] - db[0]);
  for (int k : {1, 2}) {
    EXPECT_GE(db[size_t(k)] - db[0], 15.0) << "partial " << k + 1;
    EXPECT_LE(db[size_t(k)] - db[0], 20.0) << "partial " << k + 1;
  }
}

// The driven sound keeps its brightness from A2 to E5 (the cabinet does not climb with the
// note) and has the faint hiss of an amp under it.
TEST(StringSound, TheDrivenSoundIsAsBrightAtEveryFretAndHisses) {
  std::vector<double> centroids;
  for (int string = 5; string >= 1; --string) {
    for (int fret : {0, 3, 7, 12}) {
      const double centroid =
          spectral_centroid_hz(heard_note("distortion", string, fret, 2.0), Weighting::AMPLITUDE);
      std::printf("distortion string %d fret %2d: centroid %.0f Hz\n", string, fret, centroid);
      EXPECT_GE(centroid, 2000.0) << "string " << string << " fret " << fret;
      EXPECT_LE(centroid, 2800.0) << "string " << string << " fret " << fret;
      centroids.push_back(centroid);
    }
  }
  const auto [low, high] = std::minmax_element(centroids.begin(), centroids.end());
  EXPECT_LT(*high / *low, 1.3);
  for (int string = 1; string <= 6; ++string) {
    SCOPED_TRACE(string);
    const auto held = as_heard("distortion", load_string_sample("distortion", string).samples);
    const double floor = noise_floor_db(excerpt({held, 44100}, 1.0, 4.0), open_note_hz(string));
    EXPECT_GE(floor, -76.0);
    EXPECT_LE(floor, -64.0);
  }
}

// A palm on the strings: a short, dull thud at the same pitch.
TEST(StringSound, PalmMutedNotesThudAndStop) {
  const struct {
    const char* muted;
    const char* open;
  } pairs[] = {{"clean_mute", "clean"}, {"nylon_mute", "nylon"}, {"distortion_mute", "distortion"}};
  for (const auto& p : pairs) {
    for (int string = 1; string <= 6; ++string) {
      SCOPED_TRACE(string_sample_path(p.muted, string));
      const auto muted = as_heard(p.muted, load_string_sample(p.muted, string).samples);
      const auto open = as_heard(p.open, load_string_sample(p.open, string).samples);
      EXPECT_LE(time_to_fall(muted, 20.0), 0.15);
      const double muted_centroid = spectral_centroid_hz(std::span(muted).subspan(0, 4410));
      const double open_centroid = spectral_centroid_hz(std::span(open).subspan(0, 4410));
      EXPECT_LT(muted_centroid, 0.8 * open_centroid)
          << "muted " << muted_centroid << " Hz, open " << open_centroid << " Hz";
    }
  }
}

}  // namespace
}  // namespace tavrin::test
