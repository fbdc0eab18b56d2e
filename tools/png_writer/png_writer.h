#pragma once

#include <cstdint>
#include <filesystem>

namespace tavrin::paint {

// Writes rows of `channels` bytes a pixel (3 RGB, 4 RGBA) as a PNG, making its folder; the file
// appears whole (written beside it, then renamed) or not at all.
bool write_png(const std::filesystem::path& path, int width, int height, int channels,
               const uint8_t* pixels);

}  // namespace tavrin::paint
