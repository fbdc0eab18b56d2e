#pragma once

// The preset the player chose for the guitar bus, from the preset panel or the fast switch. It is
// stored for each guitar type ("settings" / "chosen_preset"), so it is in force again after every
// start of the guitar screen, a trip to another type and a restart. Only a stored preset whose
// every effect suits the stored type is applied: one that was deleted, or does not suit, gives way
// to Clean (the "Clean" preset where it suits the type, else no effect at all) with a notice.

#include <optional>
#include <string>
#include <string_view>

namespace tavrin::app {

class Global;

inline constexpr const char* CLEAN_PRESET = "Clean";
// What the preset list and the preset panel say when no stored preset suits the guitar type.
inline constexpr const char* NO_PRESET_SUITS = "No preset suits this guitar yet.";

// The preset is stored and every effect it names suits the stored guitar type.
bool preset_suits_guitar(const Global& g, std::string_view name);

// The switch to `name` (none: the bus without effects, "Changed to Clean"): the bus reset and the
// preset applied together, its notice, and the choice stored for the stored type.
void choose_guitar_preset(const std::optional<std::string>& name);

// The guitar screen's start, on the bus it has just reset: the choice stored for the type is
// applied again, quietly; one that gives way says so. The chord pad chooses no preset.
void reapply_chosen_preset();

// The preset in force for the stored type, as the preset panel marks it; empty for none.
std::string preset_in_force(const Global& g);

}  // namespace tavrin::app
