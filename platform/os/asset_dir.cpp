#include "platform/os/asset_dir.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace tavrin::os {

namespace {

namespace fs = std::filesystem;

// The folder of the running program, through its link in /proc (symlinks to it resolved).
fs::path executable_dir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.is_absolute()) return exe.parent_path();
  if (char* p = SDL_GetBasePath()) {
    fs::path base = p;
    SDL_free(p);
    return base;
  }
  return fs::current_path(ec);
}

fs::path assets_beside_executable() {
  const fs::path dir = executable_dir();
  std::error_code ec;
  fs::path installed = (dir / TAVRIN_INSTALLED_ASSETS).lexically_normal();
  if (fs::is_directory(installed / "sound", ec)) return installed;
  return dir / "assets";
}

}  // namespace

fs::path asset_dir() {
  if (const char* env = std::getenv("TAVRIN_ASSET_DIR"); env && *env) return env;
  // The program does not move while it runs.
  static const fs::path beside = assets_beside_executable();
  return beside;
}

fs::path font_file() {
  return asset_dir() / "fonts" / "DejaVuSans.ttf";
}

fs::path icon_file(int size) {
  return asset_dir() / "icons" / ("tavrin_" + std::to_string(size) + ".png");
}

}  // namespace tavrin::os
