/*
 * Parses tab-separated lines into rows keyed by their first column; when a path repeats, its last
 * row wins.
 */
#include "tests/support/tree_dump.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace tavrin::test {

std::map<std::string, TreeRow> read_tree(const std::filesystem::path& file) {
  std::map<std::string, TreeRow> rows;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cols;
    std::istringstream fields(line);
    std::string col;
    while (std::getline(fields, col, '\t')) cols.push_back(col);
    // Shorter lines are skipped. The text needs an eighth column, and the two flags are read
    // together, so a line of nine columns leaves both false.
    if (cols.size() < 7) continue;
    TreeRow row;
    row.type = cols[1];
    row.visible = cols[2] == "1";
    row.x = std::stod(cols[3]);
    row.y = std::stod(cols[4]);
    row.w = std::stod(cols[5]);
    row.h = std::stod(cols[6]);
    if (cols.size() > 7) row.text = cols[7];
    if (cols.size() > 9) {
      row.pressed = cols[8] == "1";
      row.disabled = cols[9] == "1";
    }
    rows[cols[0]] = row;
  }
  return rows;
}

}  // namespace tavrin::test
