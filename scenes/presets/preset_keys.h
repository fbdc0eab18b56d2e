#pragma once

// The stored preset keys: which parameter of which effect each key of a preset sets, and how the
// preset editor offers it.

#include <span>
#include <string>
#include <string_view>

namespace tavrin::app {

struct PresetKey {
  std::string_view key;     // as stored in a preset, e.g. "delay_tap1DelayMs"
  std::string_view effect;  // the effect's name in the chain, e.g. "Delay"
  std::string_view param;   // the effect's own parameter, e.g. "tap1_delay_ms"
  std::string_view title;   // the editor's caption without its unit, e.g. "Tap 1 delay"
  // The editor's step: fine enough for the ear, coarse enough that a knob lands on round values.
  double step = 0.01;
  bool is_switch = false;  // "..._active": on only for the value 1
};

// Every key, grouped by effect in chain order.
std::span<const PresetKey> preset_keys();
// The key of that effect, or null when the effect has no such key.
const PresetKey* find_preset_key(std::string_view effect, std::string_view key);
// The parameter value a stored number gives: a switch is on (1) for exactly 1, off (0) for any
// other value; every other key passes its number through.
double preset_param_value(const PresetKey& key, double stored);

// A key's range and the value the preset bus starts it at, as its effect describes the parameter
// (audio::ParamInfo), each float read as the shortest decimal that gives it back: -0.1f is -0.1,
// so the editor shows and stores the round numbers the effect is written with.
struct PresetRange {
  double min = 0, max = 1, start = 0;
};
// Main thread.
PresetRange preset_range(const PresetKey& key);
// Main thread. The editor's caption: the title, then the parameter's unit in brackets when it has
// one ("Tap 1 delay (ms)").
std::string preset_caption(const PresetKey& key);

}  // namespace tavrin::app
