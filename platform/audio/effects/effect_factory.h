#pragma once

// Making the eleven effects by their kind name, in the order of a bus's chain.

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "platform/audio/effect.h"

namespace tavrin::audio {

inline constexpr size_t EFFECT_COUNT = 11;
// The name of every kind, in chain order.
extern const std::array<std::string_view, EFFECT_COUNT> EFFECT_KINDS;

// Main thread. A new, unprepared effect of that kind at its defaults; null for an unknown kind.
std::unique_ptr<Effect> make_effect(std::string_view kind);

// Main thread. The parameters of that kind as its effects describe them; empty for an unknown
// kind.
std::span<const ParamInfo> effect_params(std::string_view kind);

// Any thread. The index of the parameter named `name` in effect.params(), or -1.
int param_index(const Effect& effect, std::string_view name);

}  // namespace tavrin::audio
