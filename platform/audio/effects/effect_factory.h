#pragma once

// Making the eleven effects by their kind name, in the order of a bus's chain.

#include <array>
#include <memory>
#include <string_view>

#include "platform/audio/effect.h"

namespace tavrin::audio {

// The kinds in chain order.
inline constexpr std::array<std::string_view, 11> EFFECT_KINDS = {
    "Amplify", "Chorus", "Compressor", "Delay",         "EQ", "Filter", "Limiter",
    "Panner",  "Phaser", "Reverb",     "StereoEnhance",
};

// Main thread. A new, unprepared effect of that kind at its defaults; null for an unknown kind.
std::unique_ptr<Effect> make_effect(std::string_view kind);

// Any thread. The index of the parameter named `name` in effect.params(), or -1.
int param_index(const Effect& effect, std::string_view name);

}  // namespace tavrin::audio
