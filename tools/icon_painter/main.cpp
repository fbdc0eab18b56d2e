// icon_painter: paints the app icon, icons/tavrin_48.png, tavrin_128.png and tavrin_256.png.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/icon_painter/app_icon.h"
#include "tools/png_writer/png_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int SIZES[] = {48, 128, 256};

}  // namespace

// Returns 2 for wrong arguments, 1 if a picture could not be written, 0 otherwise.
int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() != 2 || args[0] != "--out") {
    std::fputs("usage: icon_painter --out DIR   paint DIR/icons/tavrin_48.png, _128, _256\n",
               stderr);
    return 2;
  }
  // A failed size is counted and the loop goes on, so one bad file does not stop the others.
  int failed = 0;
  for (int size : SIZES) {
    fs::path path = fs::path(args[1]) / "icons" / ("tavrin_" + std::to_string(size) + ".png");
    const auto pic = tavrin::paint::paint_app_icon(size);
    // The 4 is the bytes per pixel of pic.rgba; write_png also creates the icons folder.
    if (!tavrin::paint::write_png(path, pic.size, pic.size, 4, pic.rgba.data())) {
      std::fprintf(stderr, "icon_painter: could not write %s\n", path.c_str());
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
