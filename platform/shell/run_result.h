#pragma once

#include <string>

namespace tavrin::shell {

// How a run of the loop ended: the exit status, and what went wrong when it is not 0.
struct RunResult {
  int status = 0;
  std::string error;
};

}  // namespace tavrin::shell
