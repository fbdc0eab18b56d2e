#pragma once

// The desktop and test platform's command line: flags with or without a value.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::shell {

class CommandLine {
 public:
  // Flags that take a value ("--replay FILE"); every other "--x" is a switch.
  static std::optional<CommandLine> parse(int argc, char** argv,
                                          const std::vector<std::string_view>& valued_flags,
                                          std::string* error);

  bool has(std::string_view flag) const;
  std::optional<std::string> value(std::string_view flag) const;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> flags_;
};

}  // namespace tavrin::shell
