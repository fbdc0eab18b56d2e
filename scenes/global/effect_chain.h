#pragma once

// The app's effect chain on the mixer: the bus layout, a bus reset to the eleven effects, and
// applying a stored preset to a bus. Global's effect operations and `tavrin --apply-preset` share
// this code. Main thread.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"

namespace tavrin::audio {
class Mixer;
}

namespace tavrin::app {

// The five buses: 0 "Master", 1 "Preset", 2 "Recording" (capture first), 3 "Guitar",
// 4 "Looper"; 1 to 4 send to "Master". The preset and guitar buses get the reset chain. After
// them come the colour buses that feed the guitar and preset buses (colour_buses.h).
void setup_audio_buses(audio::Mixer& mixer);

// Removes every effect of the bus and installs eleven new effects, named by their kind, in chain
// order, each off and at its defaults.
void reset_bus_effects(audio::Mixer& mixer, int bus);

struct PresetOutcome {
  bool has_distortion = false;        // the preset names "Distortion"
  std::vector<std::string> problems;  // values that were not applied, for people
};

// Switches on and configures the effects a preset (effect name -> key -> number) names, on a
// freshly reset bus. Numbers are clamped to each parameter's range; a value that is not a finite
// number is skipped and reported. Unknown effect names and keys change nothing.
PresetOutcome apply_preset_to_bus(audio::Mixer& mixer, int bus, const Value& preset);

// Every value of the preset that apply_preset_to_bus would skip, as messages; empty when the
// whole preset applies.
std::vector<std::string> preset_problems(const Value& preset);

}  // namespace tavrin::app
