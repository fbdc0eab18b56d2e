#pragma once

#include <cstdint>
#include <string>

namespace tavrin::shell {

// How a run of the loop ended: the exit status, and what went wrong when it is not 0; how many
// frames ran and how many of them were drawn (something visible had changed).
struct RunResult {
  int status = 0;
  std::string error;
  uint64_t frames = 0;
  uint64_t frames_drawn = 0;
};

}  // namespace tavrin::shell
