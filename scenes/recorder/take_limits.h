#pragma once

// What the recorder says about takes at the edges: one left over from an earlier run (offered,
// mended, or set aside), and one that reached the most a WAV file holds.

#include <cstdint>
#include <string>

#include "scenes/recorder/take_file.h"

namespace tavrin::app {

// The recovery card's text for a take an earlier run left, to be kept as `name`.
std::string left_over_offer_text(const TakeFile::LeftOver& take, const std::string& name);
// The notice for what stood at the take's name and was renamed aside instead.
std::string left_over_set_aside_notice(const TakeFile::LeftOver& found);
// The notice when a take stopped itself at `frames`, the most a WAV file holds.
std::string take_limit_notice(uint64_t frames);

}  // namespace tavrin::app
