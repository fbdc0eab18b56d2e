#pragma once

// --dump-document FILE: print a document of this device as JSON. Returns the exit status.

#include "platform/shell/command_line.h"

namespace tavrin::app {

int run_dump_document(const shell::CommandLine& cl);

}  // namespace tavrin::app
