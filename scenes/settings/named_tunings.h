#pragma once

// The tunings a player asks for by name; each sets all six strings at once. Every string stays
// within the settings screen's reach of an octave down or up.

#include <array>
#include <optional>
#include <span>

namespace tavrin::app {

struct NamedTuning {
  const char* name;
  // Tuning index (the row that sounds as the open string) of strings 1 to 6.
  std::array<int, 6> index;
};

std::span<const NamedTuning> named_tunings();
// Which named tuning the six strings are in, if any.
std::optional<size_t> named_tuning_of(const std::array<int, 6>& index);

}  // namespace tavrin::app
