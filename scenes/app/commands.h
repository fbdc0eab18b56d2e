#pragma once

// The program's commands; main() picks one from the command line. Each returns the exit status.

#include "platform/shell/command_line.h"

namespace tavrin::app {

// Open the window and play, or run a replay (--headless --replay FILE ...).
int run_app(const shell::CommandLine& cl);
// --dump-document FILE: print a document of this device as JSON.
int run_dump_document(const shell::CommandLine& cl);
// --dump-chord-library: print the chord library as JSON.
int run_dump_chord_library(const shell::CommandLine& cl);
// --apply-preset: run a WAV through a preset on the preset bus.
int run_apply_preset(const shell::CommandLine& cl);

}  // namespace tavrin::app
