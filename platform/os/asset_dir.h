#pragma once

// Where the packaged assets (sound/, tex/, fonts/, icons/) are: the folder named by
// TAVRIN_ASSET_DIR; else, for an installed app, share/tavrin beside the executable's bin/
// folder, wherever the install was put or moved; else assets/ beside the executable (a build).

#include <filesystem>

namespace tavrin::os {

std::filesystem::path asset_dir();
// The app's font inside the asset folder.
std::filesystem::path font_file();
// The app icon, `size` pixels square (48, 128 or 256).
std::filesystem::path icon_file(int size = 128);

}  // namespace tavrin::os
