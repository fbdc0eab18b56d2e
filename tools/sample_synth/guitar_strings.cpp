#include "tools/sample_synth/guitar_strings.h"

#include <algorithm>
#include <cmath>

#include "tools/sample_synth/amp.h"
#include "tools/sample_synth/body.h"
#include "tools/sample_synth/filters.h"
#include "tools/sample_synth/finishing.h"
#include "tools/sample_synth/plucked_string.h"

namespace tavrin::synth {
namespace {

// Per-string tables run from string 1 (index 0) to string 6.
constexpr std::array<int, STRING_COUNT> OPEN_MIDI_NOTES = {64, 59, 55, 50, 45, 40};
// The wound strings 4 to 6 are stiff enough to stretch their partials a little.
constexpr std::array<double, STRING_COUNT> STEEL_STIFFNESS = {0, 0, 0, 0.6e-5, 0.8e-5, 1e-5};
constexpr std::array<double, STRING_COUNT> NYLON_STIFFNESS = {0, 0, 0, 0.5e-5, 0.7e-5, 0.9e-5};

// Decay times of the fundamental, and of partials at LOSS_REFERENCE_HZ.
constexpr double LOSS_REFERENCE_HZ = 1000.0;
constexpr std::array<double, STRING_COUNT> STEEL_T60 = {5.6, 5.8, 6.0, 6.4, 7.0, 8.0};
constexpr std::array<double, STRING_COUNT> STEEL_T60_HIGH = {2.6, 2.6, 2.5, 2.2, 1.8, 1.4};
constexpr std::array<double, STRING_COUNT> CLEAN_SECONDS = {5.0, 5.5, 6.0, 6.5, 7.0, 8.0};

constexpr std::array<double, STRING_COUNT> NYLON_T60 = {3.8, 4.1, 4.5, 5.4, 6.2, 7.2};
constexpr std::array<double, STRING_COUNT> NYLON_T60_HIGH = {1.0, 1.1, 1.2, 1.1, 0.95, 0.8};
constexpr std::array<double, STRING_COUNT> NYLON_SECONDS = {4.5, 5.0, 5.5, 6.0, 6.5, 7.0};

constexpr std::array<double, STRING_COUNT> HARMONIC_T60 = {5.0, 5.5, 6.0, 6.5, 7.0, 7.5};
constexpr std::array<double, STRING_COUNT> HARMONIC_SECONDS = {5.0, 5.5, 6.0, 6.5, 7.0, 7.5};

constexpr double DISTORTION_SECONDS = 6.0;
constexpr double MUTE_SECONDS = 0.6;

uint64_t seed_for(SampleSet set, int string) {
  return 1000u * (uint64_t(set) + 1) + string;
}
size_t at(int string) {
  return size_t(std::clamp(string, 1, STRING_COUNT) - 1);
}

std::vector<double> nylon_string(int string, double seconds) {
  const double f = open_string_frequency(string);
  StringLoop loop{f, NYLON_T60[at(string)], NYLON_T60_HIGH[at(string)], LOSS_REFERENCE_HZ,
                  NYLON_STIFFNESS[at(string)]};
  // The flesh of the thumb: a wide, soft push.
  Pick pick{0.8, 1000.0, 0.02, 0.2, seed_for(SampleSet::NYLON, string)};
  std::vector<double> x = ring_two_planes(loop, pick_excitation(pick, f), seconds);
  apply_body(x, {{98, 0.35, 1.4},
                 {204, 0.30, 1.0},
                 {290, 0.20, 0.4},
                 {385, 0.18, 0.5},
                 {470, 0.15, 0.4},
                 {560, 0.12, 0.35},
                 {700, 0.10, 0.2}});
  return x;
}

// A natural harmonic touched at the same pitch: a smooth push and a dark loop, so it rings
// nearly as a sine with a faint octave.
std::vector<double> harmonic_string(int string, double seconds, double octave_level) {
  const double f = open_string_frequency(string);
  StringLoop loop{f, HARMONIC_T60[at(string)], 0.05, 2000.0, 0.0};
  std::vector<double> x = ring_string(loop, flageolet_excitation(f, octave_level), seconds);
  // Nothing may sound below the note itself.
  Biquad hp1, hp2;
  hp1.set(Biquad::Kind::HIGH_PASS, 0.6 * f, 0.707);
  hp2.set(Biquad::Kind::HIGH_PASS, 0.6 * f, 0.707);
  for (double& v : x) v = hp2.process(hp1.process(v));
  return x;
}

// The palm rests on the strings by the bridge: the same tuning, a short dark ring.
std::vector<double> muted_string(int string, double seconds) {
  const double f = open_string_frequency(string);
  StringLoop loop{f, 0.22, 0.15, LOSS_REFERENCE_HZ, STEEL_STIFFNESS[at(string)]};
  // The pick's click stays; the palm takes the ring out of the upper partials.
  Pick pick{0.12, 900.0, 0.3, 0.13, seed_for(SampleSet::DISTORTION_MUTE, string)};
  std::vector<double> x = ring_string(loop, pick_excitation(pick, f), seconds);
  apply_pickup_comb(x, f, 0.2);
  Biquad palm;
  palm.set(Biquad::Kind::LOW_PASS, 1200.0, 0.707);
  for (double& v : x) v = palm.process(v);
  return x;
}

// A harmonic rings almost as a sine: at the same peak as a plucked note, whose peak is its
// attack, it sounds some 9 dB louder. It is levelled by loudness instead, over the first second
// of each: a little below the quietest of the notes it is played beside (never raised).
constexpr double LOUDNESS_WINDOW_S = 1.0;
constexpr double HARMONIC_BELOW_NOTE_DB = 1.0;

double start_rms(const std::vector<float>& x) {
  const size_t n = std::min(x.size(), size_t(LOUDNESS_WINDOW_S * SAMPLE_RATE));
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) sum += double(x[i]) * x[i];
  return n ? std::sqrt(sum / double(n)) : 0.0;
}

std::vector<float> level_below_notes(std::vector<float> harmonic,
                                     std::initializer_list<SampleSet> notes, int string) {
  double quietest = 0.0;
  for (SampleSet set : notes) {
    const double rms = start_rms(string_sample(set, string));
    quietest = quietest > 0.0 ? std::min(quietest, rms) : rms;
  }
  const double rms = start_rms(harmonic);
  if (!(rms > 0.0)) return harmonic;
  const double gain =
      std::min(1.0, quietest * std::pow(10.0, -HARMONIC_BELOW_NOTE_DB / 20.0) / rms);
  for (float& v : harmonic) v = float(v * gain);
  return harmonic;
}

// A noise gate's release after a chug.
void gate(std::vector<double>& x, double hold_s, double release_s) {
  for (size_t n = 0; n < x.size(); ++n) {
    double t = double(n) / SAMPLE_RATE;
    if (t > hold_s) x[n] *= std::exp(-(t - hold_s) / release_s);
  }
}

}  // namespace

double open_string_frequency(int string) {
  return fretted_frequency(string, 0);
}

double fretted_frequency(int string, int semitones) {
  return 440.0 * std::pow(2.0, (OPEN_MIDI_NOTES[at(string)] + semitones - 69) / 12.0);
}

std::vector<double> electric_string(int string, double frequency, double seconds, uint64_t seed,
                                    double stiffness) {
  StringLoop loop{frequency, STEEL_T60[at(string)], STEEL_T60_HIGH[at(string)], LOSS_REFERENCE_HZ,
                  stiffness * STEEL_STIFFNESS[at(string)]};
  // A hard pick close to the bridge; the partials fall off above a few times the note, so low
  // strings keep a round fundamental.
  Pick pick{0.12, std::min(2500.0, 6.0 * frequency), 0.25, 0.13, seed};
  std::vector<double> x = ring_two_planes(loop, pick_excitation(pick, frequency), seconds);
  apply_pickup_comb(x, frequency, 0.2);
  // A solid body has weak modes of its own; the pickup's coil and cable form a resonant low-pass.
  apply_body(x, {{110, 0.15, 0.12}, {240, 0.12, 0.08}});
  Biquad pickup;
  pickup.set(Biquad::Kind::LOW_PASS, 4500.0, 1.4);
  for (double& v : x) v = pickup.process(v);
  return x;
}

std::vector<float> string_sample(SampleSet set, int string) {
  const double f = open_string_frequency(string);
  const uint64_t seed = seed_for(set, string);
  switch (set) {
    case SampleSet::CLEAN:
      return finish(electric_string(string, f, CLEAN_SECONDS[at(string)], seed),
                    {.fade_out_s = 1.5});
    case SampleSet::DISTORTION: {
      // Driven hard, a stiff string's stretched partials would beat against each other and
      // pull the note sharp; the amp hears them as harmonic.
      std::vector<double> x = electric_string(string, f, DISTORTION_SECONDS, seed, 0.0);
      return finish(run_amp(x, {.drive_db = 30,
                                .second_stage_db = 10,
                                .bias = 0.25,
                                .cabinet_hz = 5000,
                                .bright_db = 9,
                                .presence_db = 4}),
                    {.fade_out_s = 1.5});
    }
    case SampleSet::DISTORTION_HARM: {
      std::vector<double> x = harmonic_string(string, DISTORTION_SECONDS, 0.3);
      // Driven gently: warmth and sustain, but the tone stays a pure bell.
      return level_below_notes(
          finish(run_amp(x, {.drive_db = -3, .second_stage_db = -100, .bias = 0.3}),
                 {.fade_out_s = 1.5}),
          {SampleSet::DISTORTION}, string);
    }
    case SampleSet::DISTORTION_MUTE: {
      std::vector<double> x = muted_string(string, MUTE_SECONDS);
      x = run_amp(x, {.drive_db = 30, .second_stage_db = 8, .bias = 0.25, .mid_scoop_db = -5});
      gate(x, 0.12, 0.05);
      return finish(std::move(x), {.fade_out_s = 0.1});
    }
    case SampleSet::NYLON:
      return finish(nylon_string(string, NYLON_SECONDS[at(string)]), {.fade_out_s = 1.5});
    case SampleSet::NYLON_HARM:
    default:
      // The clean electric guitar plays these harmonics too.
      return level_below_notes(
          finish(harmonic_string(string, HARMONIC_SECONDS[at(string)], 0.35), {.fade_out_s = 1.5}),
          {SampleSet::CLEAN, SampleSet::NYLON}, string);
  }
}

}  // namespace tavrin::synth
