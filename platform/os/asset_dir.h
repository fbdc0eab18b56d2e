#pragma once

// Where the packaged assets (sound/, tex/, fonts/) are: the folder named by TAVRIN_ASSET_DIR, or
// assets/ beside the executable.

#include <filesystem>

namespace tavrin::os {

std::filesystem::path asset_dir();
// The app's font inside the asset folder.
std::filesystem::path font_file();

}  // namespace tavrin::os
