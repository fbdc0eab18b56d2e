#pragma once

// The synthesized drum kit of the percussion pads, one sound per name of the pads' library.

#include <array>
#include <string_view>
#include <vector>

namespace tavrin::synth {

inline constexpr std::array<std::string_view, 18> PERCUSSION_NAMES = {
    "crash_1",   "crash_2",  "finger_slide", "gong",     "hat_closed", "hat_open",
    "kick_bass", "snare_1",  "snare_2",      "tom_1",    "tom_2",      "tom_3",
    "tom_4",     "wooden_1", "wooden_2",     "wooden_3", "wooden_4",   "wooden_5"};

// The finished sound of one name of PERCUSSION_NAMES; empty for an unknown name.
std::vector<float> percussion_sample(std::string_view name);

}  // namespace tavrin::synth
