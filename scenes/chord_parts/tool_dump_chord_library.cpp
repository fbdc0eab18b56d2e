/*
 * Writes the chord library's JSON to standard output in one go; a short write or a failed flush
 * gives exit status 1.
 */
#include "scenes/chord_parts/tool_dump_chord_library.h"

#include <cstdio>

#include "scenes/chord_parts/chord_lib.h"

namespace tavrin::app {

int run_dump_chord_library(const shell::CommandLine&) {
  const std::string json = chord_lib_json();
  if (std::fwrite(json.data(), 1, json.size(), stdout) != json.size() || std::fflush(stdout) != 0) {
    std::fputs("tavrin: could not write the chord library\n", stderr);
    return 1;
  }
  return 0;
}

}  // namespace tavrin::app
