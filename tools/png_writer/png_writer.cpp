/*
 * Encodes pixels with stb_image_write into a ".part" file, then renames it into place.
 */
#include "tools/png_writer/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace tavrin::paint {

bool write_png(const std::filesystem::path& path, int width, int height, int channels,
               const uint8_t* pixels) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path temp = path;
  temp += ".part";
  if (!stbi_write_png(temp.c_str(), width, height, channels, pixels, width * channels))
    return false;
  std::filesystem::rename(temp, path, ec);
  // The rename resets ec, so a folder error shows up as a failed write above, not here.
  return !ec;
}

}  // namespace tavrin::paint
