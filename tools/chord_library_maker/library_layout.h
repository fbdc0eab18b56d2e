#pragma once

// What the library holds and in which order: its twelve keys, the chord types of each key, and
// the header lists ("keys", "suffixes") that describe it.

#include <string>
#include <vector>

namespace chord_maker {

struct KeyLayout {
  std::string chords_key;             // name under "chords" ("Csharp")
  std::string root_name;              // name in "keys" and in each entry ("C#")
  int root = 0;                       // pitch class
  std::vector<std::string> suffixes;  // entries of this key, in list order
};

// The twelve keys in browser order, each with its suffix list.
const std::vector<KeyLayout>& library_layout();
// The 63 chord-type names of the header list, in their order.
const std::vector<std::string>& header_suffixes();
// Positions an entry gets: four, five for a few richer chords.
int positions_wanted(const std::string& chords_key, const std::string& suffix);

}  // namespace chord_maker
