#pragma once

// Open the window and play, or run a replay (--headless --replay FILE ...). Returns the exit
// status.

#include "platform/shell/command_line.h"

namespace tavrin::app {

int run_app(const shell::CommandLine& cl);

}  // namespace tavrin::app
