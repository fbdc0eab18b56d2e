#pragma once

// The six string sample sets of the guitar: steel electric (clean, driven, palm-muted, natural
// harmonic) and nylon (plucked, natural harmonic). Strings are numbered 1 (high E) to 6 (low E).

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tavrin::synth {

enum class SampleSet { CLEAN, DISTORTION, DISTORTION_HARM, DISTORTION_MUTE, NYLON, NYLON_HARM };

struct SampleSetName {
  SampleSet set;
  std::string_view name;  // the folder under sound/
};

inline constexpr std::array<SampleSetName, 6> SAMPLE_SETS = {{
    {SampleSet::CLEAN, "clean"},
    {SampleSet::DISTORTION, "distortion"},
    {SampleSet::DISTORTION_HARM, "distortion_harm"},
    {SampleSet::DISTORTION_MUTE, "distortion_mute"},
    {SampleSet::NYLON, "nylon"},
    {SampleSet::NYLON_HARM, "nylon_harm"},
}};

inline constexpr int STRING_COUNT = 6;

// Standard tuning (A4 = 440 Hz): E4, B3, G3, D3, A2, E2.
double open_string_frequency(int string);
// The frequency of `semitones` above the open string.
double fretted_frequency(int string, int semitones);

// A steel string of the electric guitar at `frequency` (its open note or a fretted one), as the
// pickup hears it, before any amp. Not normalised. `stiffness` scales the wound strings'
// inharmonicity (1 natural, 0 none).
std::vector<double> electric_string(int string, double frequency, double seconds, uint64_t seed,
                                    double stiffness = 1.0);

// The finished sample of one string of one set, ready to write.
std::vector<float> string_sample(SampleSet set, int string);

}  // namespace tavrin::synth
