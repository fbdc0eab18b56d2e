#pragma once

// Settings that leave no shortcut open: every band and gain away from its identity, the steepest
// filter, feedback and surround on. Shared by the timing bench and the instruction counter.

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/effects/effect_factory.h"

namespace tavrin::bench {

using Settings = std::vector<std::pair<std::string_view, float>>;

inline const Settings& busy_settings(std::string_view kind) {
  static const Settings none;
  static const std::vector<std::pair<std::string_view, Settings>> table = {
      {"Amplify", {{"volume_db", 3}}},
      {"Chorus", {{"voice_count", 4}}},
      {"Compressor", {{"threshold_db", -30}}},
      {"Delay", {{"feedback_active", 1}}},
      {"EQ",
       {{"band_32hz_db", 3},
        {"band_100hz_db", -3},
        {"band_320hz_db", 3},
        {"band_1000hz_db", -3},
        {"band_3200hz_db", 3},
        {"band_10000hz_db", -3}}},
      {"Filter", {{"slope", 3}}},
      {"Limiter", {{"threshold_db", -12}}},
      {"Panner", {{"pan", 0.3f}}},
      {"StereoEnhance", {{"pan_pull_out", 2}, {"time_pull_out_ms", 10}, {"surround", 0.5f}}},
  };
  for (const auto& [k, settings] : table)
    if (k == kind) return settings;
  return none;
}

inline std::unique_ptr<audio::Effect> make_effect_for_bench(std::string_view kind, bool busy,
                                                            int block) {
  auto effect = audio::make_effect(kind);
  if (!effect) return effect;
  effect->prepare(44100.0f, block);
  if (busy)
    for (const auto& [name, value] : busy_settings(kind))
      effect->set_param(audio::param_index(*effect, name), value);
  return effect;
}

}  // namespace tavrin::bench
