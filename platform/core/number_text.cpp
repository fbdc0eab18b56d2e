/*
 * Formats a double as short decimal text by printing six decimals and trimming what adds nothing.
 */
#include "platform/core/number_text.h"

#include <cmath>
#include <cstdio>

namespace tavrin {

std::string number_text(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", value);
  std::string s(buf);
  size_t dot = s.find('.');
  if (dot != std::string::npos) {
    size_t last = s.find_last_not_of('0');
    s.erase(last == dot ? dot : last + 1);
  }
  // -0.0000001 prints as -0.000000, which the trimming leaves as -0.
  if (s == "-0") s = "0";
  return s;
}

}  // namespace tavrin
