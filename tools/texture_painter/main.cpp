// texture_painter: paints the fretboard pictures tex/neck_bg_0.png .. neck_bg_2.png.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/frame.h"
#include "tools/png_writer/png_writer.h"
#include "tools/sample_synth/parallel_jobs.h"
#include "tools/texture_painter/wood.h"

namespace {

namespace fs = std::filesystem;

// The neck is painted at the size of the frame it is drawn in.
using tavrin::render::FRAME_HEIGHT;
using tavrin::render::FRAME_WIDTH;
constexpr int BOARDS = 3;
constexpr int BAND_ROWS = 32;

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() != 2 || args[0] != "--out") {
    std::fputs("usage: texture_painter --out DIR   paint DIR/tex/neck_bg_0.png .. 2.png\n", stderr);
    return 2;
  }
  const fs::path out = fs::path(args[1]) / "tex";
  std::vector<tavrin::paint::Picture> pictures(BOARDS);
  // Every buffer gets its full size before the jobs start, because the jobs write straight into it
  // and must not see it move.
  for (auto& p : pictures) {
    p.width = FRAME_WIDTH;
    p.height = FRAME_HEIGHT;
    p.rgb.assign(size_t(FRAME_WIDTH) * FRAME_HEIGHT * 3, 0);
  }
  // Rounds up so that a last, shorter band covers the remaining rows: a height of 100 would give 4
  // bands, the last one only 4 rows high.
  const int bands = (FRAME_HEIGHT + BAND_ROWS - 1) / BAND_ROWS;
  tavrin::synth::run_parallel(size_t(BOARDS * bands), [&](size_t job) {
    // The job number packs board and band together: with 4 bands a board, job 6 is band 2 of board
    // 1. No two jobs share rows, and the writing below relies on all of them being finished.
    int board = int(job) / bands, band = int(job) % bands;
    tavrin::paint::paint_wood_rows(tavrin::paint::fretboard_look(board), pictures[board],
                                   band * BAND_ROWS,
                                   std::min(FRAME_HEIGHT, (band + 1) * BAND_ROWS));
  });
  // One failed write does not stop the others; any failure makes the exit code 1, while wrong
  // arguments give 2.
  int failed = 0;
  for (int i = 0; i < BOARDS; ++i) {
    fs::path path = out / ("neck_bg_" + std::to_string(i) + ".png");
    const auto& pic = pictures[i];
    if (!tavrin::paint::write_png(path, pic.width, pic.height, 3, pic.rgb.data())) {
      std::fprintf(stderr, "texture_painter: could not write %s\n", path.c_str());
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
