/*
 * Both functions look for the first character outside one shared set of spaces and tabs, so a name
 * is blank exactly when trimming leaves nothing.
 */
#include "scenes/widgets/typed_name.h"

namespace tavrin::app {

namespace {
constexpr std::string_view SPACES = " \t";
}

bool blank_name(std::string_view name) {
  return name.find_first_not_of(SPACES) == std::string_view::npos;
}

std::string trimmed_name(std::string_view name) {
  const size_t first = name.find_first_not_of(SPACES);
  if (first == std::string_view::npos) return {};
  return std::string(name.substr(first, name.find_last_not_of(SPACES) - first + 1));
}

}  // namespace tavrin::app
