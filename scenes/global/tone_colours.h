#pragma once

// The tone colour of each string sample set: body, pickup, cabinet and speaker as a few filter
// sections that the player runs after the pitch change. The samples hold the bare string, so the
// colour stays put in Hz: a note at fret 12 keeps the body and pickup of the open string instead
// of carrying them up an octave. The sample synthesizer levels the samples through these same
// colours, so a colour needs no gain of its own. Constant data, for the app and the synthesizer.

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/audio/dsp/filter_chain.h"

namespace tavrin::app {

using audio::FilterShape;

// The clean electric: a closed cabinet's speaker falling 24 dB an octave below 100 Hz (the low
// E keeps little of its fundamental), the faint modes of a solid body, and the pickup coil's
// resonance against its cable.
inline constexpr audio::FilterChainDesign CLEAN_COLOUR = {5,
                                                          {{{FilterShape::HIGH_PASS, 100.0, 0.541},
                                                            {FilterShape::HIGH_PASS, 100.0, 1.307},
                                                            {FilterShape::PEAK, 240.0, 2.0, 1.5},
                                                            {FilterShape::PEAK, 2800.0, 1.2, 2.0},
                                                            {FilterShape::LOW_PASS, 4500.0, 1.2}}}};

// The driven amp's cabinet: tight low end, a scooped middle, presence, and a steep top.
inline constexpr audio::FilterChainDesign CABINET_COLOUR = {
    5,
    {{{FilterShape::HIGH_PASS, 120.0, 0.8},
      {FilterShape::PEAK, 450.0, 0.7, -7.0},
      {FilterShape::PEAK, 2600.0, 0.7, 8.0},
      {FilterShape::LOW_PASS, 5000.0, 0.54},
      {FilterShape::LOW_PASS, 5600.0, 1.31}}}};

// The classical body: the air cavity, the top plate and its first modes, the bite of the nail;
// a microphone a little way off hears no rumble.
inline constexpr audio::FilterChainDesign NYLON_COLOUR = {6,
                                                          {{{FilterShape::HIGH_PASS, 70.0, 0.707},
                                                            {FilterShape::PEAK, 98.0, 6.0, 7.0},
                                                            {FilterShape::PEAK, 204.0, 5.0, 5.0},
                                                            {FilterShape::PEAK, 400.0, 3.0, 2.5},
                                                            {FilterShape::PEAK, 2500.0, 0.8, 4.0},
                                                            {FilterShape::LOW_PASS, 6000.0, 0.7}}}};

// The steel-string flat-top: a bigger, brighter body than the classical one, heard by a
// microphone as the classical one is.
inline constexpr audio::FilterChainDesign STEEL_COLOUR = {6,
                                                          {{{FilterShape::HIGH_PASS, 75.0, 0.707},
                                                            {FilterShape::PEAK, 105.0, 6.0, 6.0},
                                                            {FilterShape::PEAK, 220.0, 5.0, 5.0},
                                                            {FilterShape::PEAK, 560.0, 3.0, 2.0},
                                                            {FilterShape::PEAK, 3500.0, 0.9, 3.0},
                                                            {FilterShape::LOW_PASS, 9000.0, 0.6}}}};

inline constexpr audio::FilterChainDesign NO_COLOUR = {};

// Every colour a set may have, each heard through a bus of its own (colour_buses.h).
inline constexpr std::array<const audio::FilterChainDesign*, 4> TONE_COLOURS = {
    &CLEAN_COLOUR, &CABINET_COLOUR, &NYLON_COLOUR, &STEEL_COLOUR};

// The place in TONE_COLOURS of a sample set's colour, by the set's folder name; -1 for a sound
// heard as it is (the natural harmonics carry their own colour, since the electric and the
// classical guitar play the same ones; the test strum, the percussion and takes are finished
// sounds).
constexpr int tone_colour_index(std::string_view set) {
  if (set == "clean" || set == "clean_mute") return 0;
  if (set == "distortion" || set == "distortion_mute" || set == "distortion_harm") return 1;
  if (set == "nylon" || set == "nylon_mute") return 2;
  if (set == "steel") return 3;
  return -1;
}

constexpr const audio::FilterChainDesign& tone_colour_for_set(std::string_view set) {
  const int i = tone_colour_index(set);
  return i < 0 ? NO_COLOUR : *TONE_COLOURS[size_t(i)];
}

}  // namespace tavrin::app
