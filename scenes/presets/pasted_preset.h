#pragma once

// A preset read back from its shared text: the lines the editor's share makes, or one JSON
// object as a preset file holds it. Every effect, key and value is checked; a text with any
// fault gives no preset at all, and each fault is named.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"

namespace tavrin::app {

struct PastedPreset {
  Value preset;                       // a dictionary when the text was whole and sound
  std::vector<std::string> problems;  // what was refused, one entry each
  bool ok() const { return problems.empty() && preset.is_dict(); }
};

PastedPreset read_pasted_preset(std::string_view text);

// The notice for a refused text: its first few problems by name.
std::string pasted_preset_refusal(const PastedPreset& pasted);

// "Pasted", else "Pasted 2", "Pasted 3"...: the first that names no stored preset.
std::string free_preset_name(const Value& presets, std::string_view base = "Pasted");

}  // namespace tavrin::app
