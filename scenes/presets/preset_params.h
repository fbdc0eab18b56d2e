#pragma once

// What the preset editor offers for each effect: the twelve effects in screen order (which is the
// order of groups in a stored preset), and each effect window's controls in window order (the
// order of keys in a group). Each control is a stored key (preset_keys): its title and step are
// the key's, its unit, range and starting value the effect's (preset_caption, preset_range).

#include <span>
#include <string_view>

namespace tavrin::app {

struct PresetParam {
  std::string_view key;    // the stored key, also the control's name
  std::string_view title;  // what the control is called on screen
  double min = 0, max = 1, step = 0.01;
  // The preset bus's reset value, so that what is heard before a knob is turned is what is saved.
  double start = 0;
  bool is_slider = true;  // false: an on/off selector storing 0 (off) or 1 (on)
};

struct PresetEffect {
  std::string_view name;     // toggle, window and group
  std::string_view caption;  // the toggle's text
  std::span<const PresetParam> controls;
};

// Main thread.
std::span<const PresetEffect> preset_effects();

}  // namespace tavrin::app
