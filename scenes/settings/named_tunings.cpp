#include "scenes/settings/named_tunings.h"

namespace tavrin::app {

namespace {
// Semitones from standard ("12") written out per string, 1 (high E) to 6 (low E).
constexpr NamedTuning TUNINGS[] = {
    {"Standard", {12, 12, 12, 12, 12, 12}},        // E B G D A E
    {"Half-step down", {11, 11, 11, 11, 11, 11}},  // Eb Bb Gb Db Ab Eb
    {"Drop D", {12, 12, 12, 12, 12, 10}},          // E B G D A D
    {"DADGAD", {10, 10, 12, 12, 12, 10}},          // D A G D A D
    {"Open G", {10, 12, 12, 12, 10, 10}},          // D B G D G D
    {"Open D", {10, 10, 11, 12, 12, 10}},          // D A F# D A D
    {"Open E", {12, 12, 13, 14, 14, 12}},          // E B G# E B E
};
}  // namespace

std::span<const NamedTuning> named_tunings() {
  return TUNINGS;
}

std::optional<size_t> named_tuning_of(const std::array<int, 6>& index) {
  for (size_t i = 0; i < std::size(TUNINGS); ++i)
    if (TUNINGS[i].index == index) return i;
  return std::nullopt;
}

}  // namespace tavrin::app
