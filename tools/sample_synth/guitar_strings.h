#pragma once

// The string sample sets of the guitars: the steel electric (clean, driven, palm-muted, natural
// harmonic), the classical nylon (plucked, palm-muted, natural harmonic) and the steel-string
// acoustic. Strings are numbered 1 (high E) to 6 (low E). Each sample is the bare string and
// its pluck; body, pickup and cabinet are the set's tone colour, which the player adds after the
// pitch change (scenes/global/tone_colours.h).

#include <array>
#include <string_view>
#include <vector>

namespace tavrin::synth {

enum class SampleSet {
  CLEAN,
  CLEAN_MUTE,
  DISTORTION,
  DISTORTION_HARM,
  DISTORTION_MUTE,
  NYLON,
  NYLON_HARM,
  NYLON_MUTE,
  STEEL
};

struct SampleSetName {
  SampleSet set;
  std::string_view name;  // the folder under sound/
};

inline constexpr std::array<SampleSetName, 9> SAMPLE_SETS = {{
    {SampleSet::CLEAN, "clean"},
    {SampleSet::CLEAN_MUTE, "clean_mute"},
    {SampleSet::DISTORTION, "distortion"},
    {SampleSet::DISTORTION_HARM, "distortion_harm"},
    {SampleSet::DISTORTION_MUTE, "distortion_mute"},
    {SampleSet::NYLON, "nylon"},
    {SampleSet::NYLON_HARM, "nylon_harm"},
    {SampleSet::NYLON_MUTE, "nylon_mute"},
    {SampleSet::STEEL, "steel"},
}};

inline constexpr int STRING_COUNT = 6;

// Standard tuning (A4 = 440 Hz): E4, B3, G3, D3, A2, E2.
double open_string_frequency(int string);
// The frequency of `semitones` above the open string.
double fretted_frequency(int string, int semitones);

enum class Guitar { ELECTRIC, NYLON, STEEL };

// One string of a guitar plucked at `frequency` (its open note or a fretted one, in equal
// temperament; the string's own small mistuning is added), with the pluck's noise, before any
// body, pickup colour or amp. Not normalised. `stiffness` scales the wound strings'
// inharmonicity (1 natural, 0 none).
std::vector<double> plucked_note(Guitar guitar, int string, double frequency, double seconds,
                                 double stiffness = 1.0);

// The finished sample of one string of one set, ready to write.
std::vector<float> string_sample(SampleSet set, int string);

}  // namespace tavrin::synth
