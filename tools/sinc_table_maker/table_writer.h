#pragma once

// Writes the tables as the player's built-in data: the C++ definitions that
// platform/audio/engine/sinc_tables.h declares.

#include <string>
#include <vector>

#include "tools/sinc_table_maker/kernel_design.h"

namespace sinc_maker {

std::string tables_source(const std::vector<KernelDesign>& designs);

}  // namespace sinc_maker
