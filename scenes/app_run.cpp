#include <cstdio>

#include "scenes/commands.h"

namespace tavrin::app {

// Placeholder until this command is built.
int run_app(const shell::CommandLine&) {
  std::fputs("tavrin: not available in this build yet\n", stderr);
  return 1;
}

}  // namespace tavrin::app
