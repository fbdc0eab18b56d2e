#pragma once

// A chord record as the chord-pad document keeps it: the seven fields, frets and fingers string 6
// first.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/value.h"

namespace tavrin::test {

inline Value chord_value(const std::vector<int>& frets, const std::vector<int>& fingers,
                         int base_fret = 1, std::string key = "", std::string suffix = "") {
  List f, g;
  for (int n : frets) f.push_back(Value(n));
  for (int n : fingers) g.push_back(Value(n));
  return Dict{{"key", std::move(key)},
              {"suffix", std::move(suffix)},
              {"frets", std::move(f)},
              {"fingers", std::move(g)},
              {"base_fret", base_fret},
              {"barres", List{}},
              {"capo", false}};
}

}  // namespace tavrin::test
