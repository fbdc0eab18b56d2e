#pragma once

// The process's resident memory now, in KiB, as Linux reports it (0 where it cannot be read).

#include <fstream>
#include <string>

namespace tavrin::bench {

inline long rss_kb() {
  std::ifstream in("/proc/self/status");
  std::string key;
  long kb = 0;
  while (in >> key) {
    if (key == "VmRSS:") {
      in >> kb;
      return kb;
    }
    in.ignore(1 << 10, '\n');
  }
  return kb;
}

}  // namespace tavrin::bench
