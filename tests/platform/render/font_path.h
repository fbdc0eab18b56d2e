#pragma once

#include <cstdlib>
#include <filesystem>

namespace tavrin::test {

// The app's font from the build's asset folder, or the system's copy of the same font when the
// assets have not been made in this build.
inline std::filesystem::path font_path() {
  if (const char* dir = std::getenv("TAVRIN_ASSET_DIR")) {
    auto p = std::filesystem::path(dir) / "fonts" / "DejaVuSans.ttf";
    if (std::filesystem::exists(p)) return p;
  }
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

}  // namespace tavrin::test
