/*
 * Turns argv into an ordered list of flags with optional values, which the lookups search from the
 * front. Parsing stops at the first bad argument.
 */
#include "platform/shell/command_line.h"

#include <algorithm>

namespace tavrin::shell {

std::optional<CommandLine> CommandLine::parse(int argc, char** argv,
                                              const std::vector<std::string_view>& valued_flags,
                                              std::string* error) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // At least one character must follow the dashes, so a lone "--" is refused too.
    if (arg.size() < 3 || arg.substr(0, 2) != "--") {
      if (error) *error = "unexpected argument '" + std::string(arg) + "'";
      return std::nullopt;
    }
    bool valued = std::find(valued_flags.begin(), valued_flags.end(), arg) != valued_flags.end();
    if (valued) {
      if (i + 1 >= argc) {
        if (error) *error = std::string(arg) + " needs a value";
        return std::nullopt;
      }
      cl.flags_.emplace_back(std::string(arg), std::string(argv[++i]));
    } else {
      cl.flags_.emplace_back(std::string(arg), std::nullopt);
    }
  }
  return cl;
}

bool CommandLine::has(std::string_view flag) const {
  return std::any_of(flags_.begin(), flags_.end(), [&](const auto& f) { return f.first == flag; });
}

// A switch and an absent flag both give nullopt, and only has() tells them apart. When a flag is
// repeated, the first one wins.
std::optional<std::string> CommandLine::value(std::string_view flag) const {
  for (const auto& f : flags_)
    if (f.first == flag) return f.second;
  return std::nullopt;
}

}  // namespace tavrin::shell
