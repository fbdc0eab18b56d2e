#pragma once

// Screens drawn offscreen for a look: the app's font (or the system's copy where the assets lack
// it) and how far apart two drawn colours are.

#include <cstdlib>
#include <filesystem>

#include "platform/os/asset_dir.h"
#include "platform/render/canvas.h"

namespace tavrin::test {

inline std::filesystem::path shot_font() {
  std::filesystem::path font = os::font_file();
  return std::filesystem::exists(font) ? font : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// The sum of the channel differences, 0 for the same colour.
inline int color_distance(render::Color a, render::Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace tavrin::test
