#pragma once

// Names the player types (a take, a preset, a chord of their own): spaces alone are no name, and
// a name that is kept trimmed loses the spaces at its ends.

#include <string>
#include <string_view>

namespace tavrin::app {

// Empty, or nothing but spaces and tabs.
bool blank_name(std::string_view name);
// Without the spaces and tabs at either end.
std::string trimmed_name(std::string_view name);

}  // namespace tavrin::app
