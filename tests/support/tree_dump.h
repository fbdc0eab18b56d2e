#pragma once

// Tree dumps as replays write them (`tree FILE`): one row per node, by its path from the root.

#include <filesystem>
#include <map>
#include <string>

namespace tavrin::test {

// One row of a tree dump.
struct TreeRow {
  std::string type;
  bool visible = false;
  double x = 0, y = 0, w = 0, h = 0;
  std::string text;
  bool pressed = false;
  bool disabled = false;
};

// A tree dump by node path (from the root).
std::map<std::string, TreeRow> read_tree(const std::filesystem::path& file);

}  // namespace tavrin::test
