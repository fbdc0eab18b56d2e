#pragma once

// --dump-chord-library: print the chord library as JSON. Returns the exit status.

#include "platform/shell/command_line.h"

namespace tavrin::app {

int run_dump_chord_library(const shell::CommandLine& cl);

}  // namespace tavrin::app
