#pragma once

// What an onlooker checks of a screen: that it was drawn (its shot is not one flat colour) and
// laid out (every node that is drawn lies inside the 720 x 1280 frame, unless it sits on a surface
// that a list or the neck's view scrolls past the frame's edge), and, where it is played, that no
// button lies over the cells a player presses.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/tree_dump.h"

namespace tavrin::test {

using Tree = std::map<std::string, TreeRow>;

// The node is in the dump and drawn.
bool shows(const Tree& tree, const std::string& path);

// Drawn nodes lying (partly) outside the frame that nothing scrolls, one line each.
std::vector<std::string> nodes_outside_frame(const Tree& tree);

// Drawn buttons (anything a finger presses: buttons, toggles, hold and round buttons, sliders,
// text fields) whose rectangle meets that of a drawn playable cell: a fret cell's note or
// harmonic button, a chord block's string. One line each.
std::vector<std::string> buttons_over_cells(const Tree& tree);

// The variance of the shot's luma (0..255 levels, squared); a negative value with `error` set
// when the picture cannot be read.
double luma_variance(const std::filesystem::path& png, std::string* error);

// Writes the shot at half size (each 2 x 2 block averaged, colours on 24 levels, opaque) as a
// PNG small enough to keep in the repository.
bool write_half_size(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string* error);

}  // namespace tavrin::test
