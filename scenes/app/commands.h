#pragma once

// The program's commands; main() picks one from the command line. Each returns the exit status.

#include "scenes/app/app_run.h"
#include "scenes/app/tool_apply_preset.h"
#include "scenes/app/tool_dump_document.h"
#include "scenes/chord_parts/tool_dump_chord_library.h"
