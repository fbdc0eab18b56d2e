#pragma once

// Writes the voiced library as the app's built-in data: C++ tables that
// scenes/chord_parts/chord_lib_data.h declares.

#include <string>
#include <vector>

#include "tools/chord_library_maker/voicing.h"

namespace chord_maker {

struct VoicedEntry {
  std::string suffix;
  std::vector<Voicing> positions;
};

struct VoicedKey {
  std::string chords_key;
  std::string root_name;
  std::vector<VoicedEntry> entries;
};

std::string library_source(const std::vector<VoicedKey>& keys,
                           const std::vector<std::string>& header_suffixes);

}  // namespace chord_maker
