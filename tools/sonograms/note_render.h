#pragma once

// Notes rendered through the mixer as the player has them now, or as it had them before the
// tone colour moved after the pitch change (each sample straight into the guitar bus, as it
// is). Main thread.

#include <filesystem>
#include <string>
#include <vector>

namespace tavrin::tools {

enum class Player { BEFORE, NOW };

struct Note {
  std::string sample;  // "sound/clean/6.wav"
  double pitch_scale = 1.0;
  double volume_db = 0.0;
  double start_s = 0.0;
};

// `seconds` of the left channel, the samples read from `asset_dir`; empty when a sample is
// missing (`error` says which).
std::vector<float> render_notes(const std::filesystem::path& asset_dir, Player player,
                                const std::vector<Note>& notes, double seconds, std::string* error);

}  // namespace tavrin::tools
