/*
 * Checks a dumped widget tree for layout faults and saved pictures for content, and makes
 * half-size copies of pictures. The tree checks return one line of text per offending node, so an
 * empty list means nothing was found. Nodes are related through their paths alone: parents, scroll
 * containers and cells are all worked out by cutting a path at its last slash. The picture
 * functions load the file first and report failure through their return value, with the reason in
 * `error`.
 */
#include "tests/e2e_tour/screen_checks.h"

#include <set>

#include "platform/storage/atomic_file.h"

// The shots the app writes favour speed; the README's pictures are written once, as small as the
// encoder makes them.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/core/number_text.h"
#include "platform/render/frame.h"
#include "platform/render/image.h"
#include "tests/e2e/run_tavrin.h"

namespace tavrin::test {

namespace {

// Positions are printed as captions show them (six decimals at most).
constexpr double SLACK = 1e-3;

// Gives an empty string for a top node such as "/root" as well as for a path without a slash, and
// that is what ends the walk in scrolled().
std::string parent_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// One edge past the frame by more than SLACK is enough; a node need not be wholly outside.
bool outside(const TreeRow& n) {
  return n.x < -SLACK || n.y < -SLACK || n.x + n.w > render::FRAME_WIDTH + SLACK ||
         n.y + n.h > render::FRAME_HEIGHT + SLACK;
}

// A camera shows its siblings through a view that pans over them; a sibling larger than the
// frame is such a surface, and what lies on it beyond the view is simply out of view.
bool surface_under_a_view(const Tree& tree, const std::set<std::string>& viewed,
                          const std::string& path) {
  // at() throws for an unknown path, so scrolled() looks the path up before it calls this.
  const TreeRow& n = tree.at(path);
  return (n.w > render::FRAME_WIDTH + SLACK || n.h > render::FRAME_HEIGHT + SLACK) &&
         viewed.count(parent_of(path)) > 0;
}

bool scrolled(const Tree& tree, const std::set<std::string>& viewed, const std::string& path) {
  // Climbs from the node itself to the top; an ancestor the dump does not list is stepped over,
  // not taken as the end.
  for (std::string p = path; !p.empty(); p = parent_of(p)) {
    auto a = tree.find(p);
    if (a == tree.end()) continue;
    // A ScrollContainer excuses what lies inside it but not itself, hence p != path. A surface
    // under a camera excuses itself as well as its contents.
    if ((p != path && a->second.type == "ScrollContainer") || surface_under_a_view(tree, viewed, p))
      return true;
  }
  return false;
}

}  // namespace

bool shows(const Tree& tree, const std::string& path) {
  auto n = tree.find(path);
  return n != tree.end() && n->second.visible;
}

std::vector<std::string> nodes_outside_frame(const Tree& tree) {
  // The nodes whose children a camera views.
  std::set<std::string> viewed;
  // Gathered in a pass of its own, because a camera may be listed after the siblings it views.
  for (const auto& [path, n] : tree)
    if (n.type == "Camera") viewed.insert(parent_of(path));
  std::vector<std::string> out;
  for (const auto& [path, n] : tree)
    if (n.visible && outside(n) && !scrolled(tree, viewed, path))
      out.push_back(path + " " + n.type + " at " + number_text(n.x) + ", " + number_text(n.y) +
                    " size " + number_text(n.w) + " x " + number_text(n.h));
  return out;
}

namespace {

// Matched by exact type name: a new kind of control is not checked against the cells until it is
// added here.
const std::set<std::string> BUTTON_TYPES{
    "Button",      "ToggleButton", "TouchButton", "HoldButton", "RoundButton", "ScrollButton",
    "PedalButton", "VolumeButton", "SwapButton",  "Slider",     "LineEdit",    "OptionButton"};

// "/root/guitar/neck/S/C/TouchButton" (or harmButton), ".../chord_block_N/blocks/S/TouchButton".
bool is_cell(const std::string& path) {
  const size_t last = path.rfind('/');
  const std::string leaf = path.substr(last + 1);
  if (leaf != "TouchButton" && leaf != "harmButton") return false;
  const std::string cell = parent_of(path);
  // For "/root/guitar/neck/1/2/TouchButton" the row is "/root/guitar/neck/1" and `rows` ends with
  // "/neck". A chord cell has one level less, ".../blocks/1/TouchButton", so there `row` itself
  // ends with "/blocks".
  const std::string row = parent_of(cell);
  const std::string rows = parent_of(row);
  return rows.ends_with("/neck") || row.ends_with("/blocks");
}

// The overlap must exceed SLACK on both axes, so a button that ends at x 100 does not meet a cell
// that begins there.
bool meet(const TreeRow& a, const TreeRow& b) {
  return a.x < b.x + b.w - SLACK && b.x < a.x + a.w - SLACK && a.y < b.y + b.h - SLACK &&
         b.y < a.y + a.h - SLACK;
}

}  // namespace

std::vector<std::string> buttons_over_cells(const Tree& tree) {
  // Holds pointers into `tree`, which stay good because the tree is not changed here.
  std::vector<std::pair<std::string, const TreeRow*>> cells;
  for (const auto& [path, n] : tree)
    if (n.visible && n.w > SLACK && n.h > SLACK && is_cell(path)) cells.push_back({path, &n});
  std::vector<std::string> out;
  for (const auto& [path, n] : tree) {
    if (!n.visible || !BUTTON_TYPES.count(n.type) || is_cell(path)) continue;
    for (const auto& [cell, c] : cells)
      if (meet(n, *c)) {
        out.push_back(path + " " + n.type + " at " + number_text(n.x) + ", " + number_text(n.y) +
                      " over " + cell);
        // One cell is enough to report a button, so each button gives at most one line.
        break;
      }
  }
  return out;
}

double luma_variance(const std::filesystem::path& png, std::string* error) {
  render::ImagePtr image = render::load_image(png, error);
  if (!image) return -1;
  const size_t pixels = size_t(image->width) * size_t(image->height);
  if (pixels == 0) {
    if (error) *error = "an empty picture";
    return -1;
  }
  double sum = 0, sum_sq = 0;
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = &image->rgba[4 * i];
    const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    sum += luma;
    sum_sq += luma * luma;
  }
  const double mean = sum / double(pixels);
  // Mean of the squares less the square of the mean: one flat colour gives about 0, half black and
  // half white gives 32512.5 - 16256.25 = 16256.25. The -1 returned on failure is therefore no
  // real result.
  return sum_sq / double(pixels) - mean * mean;
}

bool write_half_size(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string* error) {
  render::ImagePtr image = render::load_image(from, error);
  if (!image) return false;
  // An odd last column or row is dropped, which keeps the reads at 2x + 1 inside the picture: a
  // width of 5 gives 2, and the furthest column read is 3.
  const int w = image->width / 2, h = image->height / 2;
  std::vector<uint8_t> half(size_t(w) * size_t(h) * 4);
  const auto at = [&](int x, int y, int c) {
    return int(image->rgba[(size_t(y) * size_t(image->width) + size_t(x)) * 4 + size_t(c)]);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                        at(2 * x + 1, 2 * y + 1, c);
        // Colours on 24 levels: the neck's wood then packs to a few dozen kilobytes.
        const int level = (sum * 23 + 2 * 255) / (4 * 255);
        // Four full bytes sum to 1020, which gives level 23 and then 255 again; a sum of 510 gives
        // level 12 and then 133. Alpha is not averaged but set to opaque.
        half[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)] =
            c == 3 ? uint8_t(255) : uint8_t((level * 255 + 11) / 23);
      }
  // -1 lets the encoder choose a filter for each row.
  stbi_write_force_png_filter = -1;
  stbi_write_png_compression_level = 9;
  std::string png;
  const auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size_t(size));
  };
  // Encoded into memory first, so a failed encoding returns before `to` is touched.
  if (stbi_write_png_to_func(append, &png, w, h, 4, half.data(), w * 4) == 0) {
    if (error) *error = to.string() + ": cannot encode the picture";
    return false;
  }
  return storage::write_file_atomic(to, png, error, storage::FileAccess::Shared);
}

}  // namespace tavrin::test
