#pragma once

// --apply-preset: run a WAV through a preset on the preset bus. Returns the exit status.

#include "platform/shell/command_line.h"

namespace tavrin::app {

int run_apply_preset(const shell::CommandLine& cl);

}  // namespace tavrin::app
