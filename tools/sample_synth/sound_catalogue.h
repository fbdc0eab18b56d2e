#pragma once

// Every sound the app plays, with the path under the asset folder where it belongs.

#include <functional>
#include <string>
#include <vector>

namespace tavrin::synth {

struct SoundAsset {
  std::string path;  // relative to the asset folder, e.g. "sound/clean/1.wav"
  std::function<std::vector<float>()> render;
};

std::vector<SoundAsset> sound_catalogue();

inline constexpr const char* TEST_STRUM_PATH = "sound/strum/test_strum.wav";

}  // namespace tavrin::synth
