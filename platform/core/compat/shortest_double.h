#pragma once

// A double as the shortest text that reads back as the same double, laid out as
// std::to_chars(first, last, value) lays it out (fixed or scientific, whichever is shorter, fixed
// on a tie; a fixed integer beyond the digits shows its exact value). For standard libraries that
// lack floating-point to_chars (the browser build's): documents and JSON then read the same.

#include <charconv>

namespace tavrin::compat {

std::to_chars_result shortest_double_text(char* first, char* last, double value);

}  // namespace tavrin::compat
