#include "tools/sample_synth/guitar_strings.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "scenes/global/tone_colours.h"
#include "tools/sample_synth/amp.h"
#include "tools/sample_synth/filters.h"
#include "tools/sample_synth/finishing.h"
#include "tools/sample_synth/pluck_noise.h"
#include "tools/sample_synth/plucked_string.h"

namespace tavrin::synth {
namespace {

// Per-string tables run from string 1 (index 0) to string 6.
using PerString = std::array<double, STRING_COUNT>;

constexpr std::array<int, STRING_COUNT> OPEN_MIDI_NOTES = {64, 59, 55, 50, 45, 40};

// One guitar: how its strings ring, where they are plucked and heard, and the pluck's noise.
struct Voicing {
  PerString t60_fundamental;
  double per_khz, per_khz2;  // see DecayLaw
  PerString stiffness;       // the wound strings 4 to 6 stretch their partials a little
  Pluck pluck;               // its position and snap are the string's own
  PerString pluck_position;
  PerString snap_share;
  PerString pickup_position;  // 0 for an acoustic, which has none
  double pickup_width;
  double release_ms;  // the pick or finger rubs the string this long before it lets go
  PluckNoise noise;
  uint64_t seed;  // each string's mistuning and second plane
};

// Positions off the nodes of the first fourteen partials (a fifth of the string silences
// partials 5, 10 and 15), and different on every string.
constexpr Voicing ELECTRIC = {
    {20.0, 21.0, 22.0, 24.0, 28.0, 32.0},
    0.15,
    0.017,
    {0, 0, 0, 0.6e-5, 0.8e-5, 1e-5},
    {.pulse_ms = 0.08, .width = 0.015, .rolloff_partial = 4.0},
    {0.139, 0.137, 0.150, 0.118, 0.159, 0.150},
    {0.1, 0.1, 0.1, 0.1, 0.1, 0.1},
    {0.172, 0.175, 0.178, 0.187, 0.184, 0.187},
    0.03,
    2.0,
    {.attack_ms = 1.0,
     .decay_ms = 4.0,
     .length_ms = 14.0,
     .low_hz = 700.0,
     .high_hz = 18000.0,
     .share_db = -18.0},
    4001};

// The flesh of the finger pushes, the nail snaps as it leaves. The nail's click rings a few kHz
// up and no higher; it is stronger on the thin strings, whose push holds less top of its own.
constexpr Voicing NYLON = {
    {14.5, 16.0, 16.5, 17.0, 18.5, 20.0},
    0.12,
    0.08,
    {0, 0, 0, 0.5e-5, 0.7e-5, 0.9e-5},
    {.pulse_ms = 0.7,
     .width = 0.03,
     .rolloff_partial = 5.0,
     .snap_ms = 0.1,
     .snap_hz = 4400.0,
     .snap_q = 4.0},
    {0.133, 0.118, 0.150, 0.158, 0.176, 0.188},
    {0.26, 0.28, 0.22, 0.22, 0.23, 0.2},
    {0, 0, 0, 0, 0, 0},
    0.0,
    3.0,
    {.attack_ms = 0.5,
     .decay_ms = 3.0,
     .length_ms = 12.0,
     .low_hz = 1000.0,
     .high_hz = 13000.0,
     .share_db = -13.5},
    4226};

// A pick on a flat-top's bronze strings: brighter than the classical, shorter than the electric.
constexpr Voicing STEEL = {
    {15.0, 16.0, 17.5, 19.0, 22.0, 26.0},
    0.17,
    0.012,
    {0, 0, 0, 0.7e-5, 0.9e-5, 1.1e-5},
    {.pulse_ms = 0.08, .width = 0.015, .rolloff_partial = 4.0, .snap_ms = 0.06},
    {0.134, 0.133, 0.150, 0.136, 0.158, 0.131},
    {0.15, 0.15, 0.15, 0.15, 0.15, 0.15},
    {0, 0, 0, 0, 0, 0},
    0.0,
    2.0,
    {.attack_ms = 0.8,
     .decay_ms = 5.0,
     .length_ms = 16.0,
     .low_hz = 600.0,
     .high_hz = 18000.0,
     .share_db = -17.0},
    4323};

const Voicing& voicing(Guitar g) {
  return g == Guitar::NYLON ? NYLON : g == Guitar::STEEL ? STEEL : ELECTRIC;
}

// A palm on the strings by the bridge: the same string, dying fast, darkest at the top; the
// palm also softens the push and quiets the scrape.
constexpr DecayLaw PALM = {0.4, 10.0, 4.0};
constexpr double PALM_ROLLOFF_PARTIAL = 2.0;
constexpr double PALM_SNAP = 0.3;
constexpr double PALM_NOISE_DB = -8.0;

// Each string's own mistuning (1 to 2.5 cents either way) and second plane, from the guitar's
// seed: different on every string, the same on every build. The seeds leave the three E
// strings within 1.5 cents of each other, and the two B strings, as a guitarist tunes octaves
// by ear.
struct StringCharacter {
  double cents;
  SecondPlane plane;
};

StringCharacter character(const Voicing& v, int string) {
  Noise draw(v.seed * 31 + uint64_t(string));
  StringCharacter c;
  const double size = 1.0 + 1.5 * draw.uniform();
  c.cents = draw.uniform() < 0.5 ? -size : size;
  c.plane.share = 0.2;
  c.plane.offset_hz = 0.08 + 0.22 * draw.uniform();
  c.plane.t60_scale = 0.6 + 0.2 * draw.uniform();
  return c;
}

constexpr PerString CLEAN_SECONDS = {12.0, 12.8, 13.6, 14.4, 15.2, 16.0};
constexpr PerString NYLON_SECONDS = {12.0, 12.4, 12.8, 13.2, 13.6, 14.0};
constexpr PerString HARMONIC_SECONDS = {10.0, 10.4, 10.8, 11.2, 11.6, 12.0};
constexpr double DISTORTION_SECONDS = 8.0;
constexpr double MUTE_SECONDS = 0.8;

size_t at(int string) {
  return size_t(std::clamp(string, 1, STRING_COUNT) - 1);
}

std::vector<double> note(const Voicing& v, int string, double frequency, double seconds,
                         const DecayLaw& decay, double stiffness, bool palm = false) {
  const size_t i = at(string);
  const StringCharacter c = character(v, string);
  const double f = frequency * std::pow(2.0, c.cents / 1200.0);
  StringLoop loop{f, decay, stiffness * v.stiffness[i]};
  Pluck pluck = v.pluck;
  pluck.position = v.pluck_position[i];
  pluck.snap_share = v.snap_share[i];
  if (palm) {
    pluck.rolloff_partial = PALM_ROLLOFF_PARTIAL;
    pluck.snap_share *= PALM_SNAP;
  }
  // The string is let go a moment after the pick or finger meets it; the noise starts at once.
  std::vector<double> e = pluck_excitation(pluck, f);
  e.insert(e.begin(), size_t(v.release_ms * 1e-3 * SAMPLE_RATE), 0.0);
  std::vector<double> x = ring_two_planes(loop, e, seconds, c.plane);
  if (v.pickup_position[i] > 0) apply_pickup(x, f, v.pickup_position[i], v.pickup_width);
  PluckNoise noise = v.noise;
  noise.seed = v.seed + 17 * uint64_t(string);
  if (palm) noise.share_db += PALM_NOISE_DB;
  add_pluck_noise(x, noise);
  return x;
}

DecayLaw open_decay(const Voicing& v, int string) {
  return {v.t60_fundamental[at(string)], v.per_khz, v.per_khz2};
}

// The finger on the node takes little from the partials that ring on.
constexpr double HARMONIC_PER_KHZ = 0.08, HARMONIC_PER_KHZ2 = 0.02;

// A natural harmonic, sounded at the open string's pitch: the finger on the node leaves a
// bell of a few partials (the octave and the twelfth well under the note, the rest gone),
// ringing long.
std::vector<double> harmonic_string(const Voicing& v, int string, double seconds) {
  const double f =
      open_string_frequency(string) * std::pow(2.0, character(v, string).cents / 1200.0);
  StringLoop loop{f, {v.t60_fundamental[at(string)], HARMONIC_PER_KHZ, HARMONIC_PER_KHZ2}, 0.0};
  std::vector<double> x =
      ring_two_planes(loop, flageolet_excitation(f, {1.0, 0.15, 0.13, 0.11, 0.04, 0.012}), seconds,
                      character(v, string).plane);
  // Nothing may sound below the note itself.
  Biquad hp1, hp2;
  hp1.set(Biquad::Kind::HIGH_PASS, 0.6 * f, 0.707);
  hp2.set(Biquad::Kind::HIGH_PASS, 0.6 * f, 0.707);
  for (double& value : x) value = hp2.process(hp1.process(value));
  return x;
}

std::vector<double> muted_string(Guitar g, int string) {
  return note(voicing(g), string, open_string_frequency(string), MUTE_SECONDS, PALM, 1.0, true);
}

// The electric's pickup coil against its cable, ahead of the amp (the clean set has it in its
// colour).
std::vector<double> into_amp(std::vector<double> x) {
  Biquad pickup;
  pickup.set(Biquad::Kind::LOW_PASS, 3500.0, 1.2);
  for (double& v : x) v = pickup.process(v);
  return x;
}

std::string_view set_name(SampleSet set) {
  for (const SampleSetName& s : SAMPLE_SETS)
    if (s.set == set) return s.name;
  return {};
}

// A harmonic rings almost as a sine: at the same peak as a plucked note, whose peak is its
// attack, it sounds some 9 dB louder. It is levelled by loudness instead, over the first second
// of each: a little below the quietest of the notes it is played beside (never raised), both as
// the samples play bare and through their sets' colours.
constexpr double LOUDNESS_WINDOW_S = 1.0;
constexpr double HARMONIC_BELOW_NOTE_DB = 1.0;

double start_rms(const std::vector<float>& x, const audio::FilterChainDesign& colour) {
  const size_t n = std::min(x.size(), size_t(LOUDNESS_WINDOW_S * SAMPLE_RATE));
  const std::vector<double> heard = coloured({x.begin(), x.begin() + long(n)}, colour);
  double sum = 0.0;
  for (double v : heard) sum += v * v;
  return n ? std::sqrt(sum / double(n)) : 0.0;
}

std::vector<float> level_below_notes(std::vector<float> harmonic, SampleSet harmonic_set,
                                     std::initializer_list<SampleSet> notes, int string) {
  double gain = 1.0;
  for (bool heard : {false, true}) {
    auto colour_of = [&](SampleSet set) -> const audio::FilterChainDesign& {
      return heard ? app::tone_colour_for_set(set_name(set)) : app::NO_COLOUR;
    };
    double quietest = 0.0;
    for (SampleSet set : notes) {
      const double rms = start_rms(string_sample(set, string), colour_of(set));
      quietest = quietest > 0.0 ? std::min(quietest, rms) : rms;
    }
    const double rms = start_rms(harmonic, colour_of(harmonic_set));
    if (rms > 0.0)
      gain = std::min(gain, quietest * std::pow(10.0, -HARMONIC_BELOW_NOTE_DB / 20.0) / rms);
  }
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

constexpr AmpSettings DRIVE = {.drive_db = 30,
                               .second_stage_db = 10,
                               .bias = 0.25,
                               .bright_db = 3,
                               .tight_hz = 320,
                               .hiss_db = -60};
// The wound strings reach the drive with more low end cut away, as a tight rhythm tone has it:
// their notes keep as much bite as the high strings' instead of sounding darker.
constexpr PerString DRIVE_TIGHT_HZ = {320.0, 360.0, 560.0, 450.0, 650.0, 650.0};
// A chug's faint fizz reaches as high as a ringing note's, though the palm darkens its body.
constexpr double MUTE_FIZZ_HZ = 13000.0, MUTE_FIZZ_DB = 8.0;

}  // namespace

double open_string_frequency(int string) {
  return fretted_frequency(string, 0);
}

double fretted_frequency(int string, int semitones) {
  return 440.0 * std::pow(2.0, (OPEN_MIDI_NOTES[at(string)] + semitones - 69) / 12.0);
}

std::vector<double> plucked_note(Guitar guitar, int string, double frequency, double seconds,
                                 double stiffness) {
  const Voicing& v = voicing(guitar);
  return note(v, string, frequency, seconds, open_decay(v, string), stiffness);
}

std::vector<float> string_sample(SampleSet set, int string) {
  const double f = open_string_frequency(string);
  const audio::FilterChainDesign& colour = app::tone_colour_for_set(set_name(set));
  const Finish ringing = {.fade_out_s = 1.5, .colour = &colour};
  const Finish short_note = {.fade_out_s = 0.1, .colour = &colour};
  switch (set) {
    case SampleSet::CLEAN:
      return finish(plucked_note(Guitar::ELECTRIC, string, f, CLEAN_SECONDS[at(string)]), ringing);
    case SampleSet::CLEAN_MUTE:
      return finish(muted_string(Guitar::ELECTRIC, string), short_note);
    case SampleSet::DISTORTION: {
      // Driven hard, a stiff string's stretched partials would beat against each other and
      // pull the note sharp; the amp hears them as harmonic.
      std::vector<double> x =
          into_amp(plucked_note(Guitar::ELECTRIC, string, f, DISTORTION_SECONDS, 0.0));
      AmpSettings amp = DRIVE;
      amp.tight_hz = DRIVE_TIGHT_HZ[at(string)];
      amp.seed = 900 + uint64_t(string);
      return finish(run_amp(x, amp), ringing);
    }
    case SampleSet::DISTORTION_HARM: {
      std::vector<double> x = harmonic_string(ELECTRIC, string, DISTORTION_SECONDS);
      // Driven gently: warmth and sustain, but the tone stays a bell.
      return level_below_notes(
          finish(
              run_amp(x, {.drive_db = -6, .second_stage_db = -100, .bias = 0.15, .tight_hz = 40}),
              ringing),
          set, {SampleSet::DISTORTION}, string);
    }
    case SampleSet::DISTORTION_MUTE: {
      AmpSettings amp = DRIVE;
      amp.second_stage_db = 8;
      amp.bright_db = 0;
      amp.tight_hz = 120;  // a chug keeps its thump
      amp.seed = 950 + uint64_t(string);
      std::vector<double> x = run_amp(into_amp(muted_string(Guitar::ELECTRIC, string)), amp);
      Biquad fizz;
      fizz.set(Biquad::Kind::PEAK, MUTE_FIZZ_HZ, 0.7, MUTE_FIZZ_DB);
      for (double& v : x) v = fizz.process(v);
      gate(x, 0.08, 0.04);
      return finish(std::move(x), short_note);
    }
    case SampleSet::NYLON:
      return finish(plucked_note(Guitar::NYLON, string, f, NYLON_SECONDS[at(string)]), ringing);
    case SampleSet::NYLON_MUTE:
      return finish(muted_string(Guitar::NYLON, string), short_note);
    case SampleSet::STEEL:
      return finish(plucked_note(Guitar::STEEL, string, f, CLEAN_SECONDS[at(string)]), ringing);
    case SampleSet::NYLON_HARM:
    default:
      // The clean electric guitar plays these harmonics too.
      return level_below_notes(
          finish(harmonic_string(NYLON, string, HARMONIC_SECONDS[at(string)]), ringing), set,
          {SampleSet::CLEAN, SampleSet::NYLON}, string);
  }
}

}  // namespace tavrin::synth
