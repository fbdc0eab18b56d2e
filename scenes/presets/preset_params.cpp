#include "scenes/presets/preset_params.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "scenes/presets/preset_keys.h"

namespace tavrin::app {

namespace {

// The effect windows in screen order; each offers the stored keys of its effect (distortion has
// none: its window only says whether the distorted strings play).
struct Window {
  std::string_view name;
  std::string_view caption;
};

constexpr std::array<Window, 12> WINDOWS{{
    {"Amplify", "Amplify"},
    {"Chorus", "Chorus"},
    {"Compressor", "Compressor"},
    {"Delay", "Delay"},
    {"Distortion", "Distortion"},
    {"EQ", "EQ"},
    {"Filter", "Filter"},
    {"Limiter", "Limiter"},
    {"Panner", "Panner"},
    {"Phaser", "Phaser"},
    {"Reverb", "Reverb"},
    {"StereoEnhance", "Stereo"},
}};

// The screen's controls with their captions, ranges and starting values, made once.
struct Offered {
  std::vector<std::string> captions;
  std::vector<PresetParam> params;
  std::array<PresetEffect, WINDOWS.size()> effects;

  Offered() {
    const std::span<const PresetKey> keys = preset_keys();
    // Reserved, so the captions' and windows' views stay where they point.
    captions.reserve(keys.size());
    params.reserve(keys.size());
    for (size_t w = 0; w < WINDOWS.size(); ++w) {
      const Window& window = WINDOWS[w];
      const size_t first = params.size();
      for (const PresetKey& k : keys) {
        if (k.effect != window.name) continue;
        const PresetRange range = preset_range(k);
        PresetParam& p = params.emplace_back();
        p.key = k.key;
        p.title = captions.emplace_back(preset_caption(k));
        p.min = range.min;
        p.max = range.max;
        p.step = k.step;
        p.start = range.start;
        p.is_slider = !k.is_switch;
      }
      effects[w] = {window.name, window.caption,
                    std::span<const PresetParam>(params).subspan(first, params.size() - first)};
    }
  }
};

}  // namespace

std::span<const PresetEffect> preset_effects() {
  static const Offered offered;
  return offered.effects;
}

}  // namespace tavrin::app
