#include "platform/os/asset_dir.h"

#include <SDL.h>

#include <cstdlib>

namespace tavrin::os {

std::filesystem::path asset_dir() {
  if (const char* env = std::getenv("TAVRIN_ASSET_DIR"); env && *env) return env;
  std::filesystem::path base;
  if (char* p = SDL_GetBasePath()) {
    base = p;
    SDL_free(p);
  } else {
    base = std::filesystem::current_path();
  }
  return base / "assets";
}

std::filesystem::path font_file() {
  return asset_dir() / "fonts" / "DejaVuSans.ttf";
}

}  // namespace tavrin::os
