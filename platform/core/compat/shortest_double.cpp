#include "platform/core/compat/shortest_double.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace tavrin::compat {

namespace {

// Significant digits (no leading zero) and the decimal exponent of the first: d.ddd x 10^exp.
struct Decimal {
  std::string digits;
  int exp = 0;
};

bool reads_back(const Decimal& d, double value) {
  const std::string text = d.digits + "e" + std::to_string(d.exp - int(d.digits.size()) + 1);
  return std::strtod(text.c_str(), nullptr) == value;
}

// The n-digit decimal one unit of its last digit away (step +1 or -1); empty at a zero.
Decimal neighbour(const Decimal& d, int step) {
  Decimal n = d;
  int i = int(n.digits.size()) - 1;
  if (step > 0) {
    while (i >= 0 && n.digits[size_t(i)] == '9') n.digits[size_t(i--)] = '0';
    if (i < 0) {
      n.digits = "1" + n.digits.substr(0, n.digits.size() - 1);
      ++n.exp;
    } else {
      ++n.digits[size_t(i)];
    }
  } else {
    while (i >= 0 && n.digits[size_t(i)] == '0') n.digits[size_t(i--)] = '9';
    if (i < 0) return {};
    --n.digits[size_t(i)];
    if (n.digits[0] == '0') {
      if (n.digits.size() == 1) return {};
      n.digits = n.digits.substr(1) + "9";
      --n.exp;
    }
  }
  return n;
}

// The fewest digits that read back; among those the nearest to the value, which the correctly
// rounded digits are unless the value sits on a power of two, where the gap below is half the
// gap above and a neighbour can read back when the rounded digits do not.
Decimal shortest_decimal(double value) {
  char buf[40];
  for (int n = 1; n <= 17; ++n) {
    std::snprintf(buf, sizeof buf, "%.*e", n - 1, value);
    Decimal d;
    const char* e = std::strchr(buf, 'e');
    for (const char* p = buf; p < e; ++p)
      if (*p >= '0' && *p <= '9') d.digits += *p;
    d.exp = std::atoi(e + 1);
    if (reads_back(d, value)) return d;
    for (int step : {1, -1}) {
      Decimal other = neighbour(d, step);
      if (!other.digits.empty() && other.digits.size() == size_t(n) && reads_back(other, value))
        return other;
    }
  }
  std::snprintf(buf, sizeof buf, "%.16e", value);  // 17 digits always read back
  Decimal d;
  const char* e = std::strchr(buf, 'e');
  for (const char* p = buf; p < e; ++p)
    if (*p >= '0' && *p <= '9') d.digits += *p;
  d.exp = std::atoi(e + 1);
  return d;
}

std::to_chars_result put(char* first, char* last, const std::string& text) {
  if (last - first < std::ptrdiff_t(text.size())) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

}  // namespace

std::to_chars_result shortest_double_text(char* first, char* last, double value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return put(first, last, sign + "nan");
  if (std::isinf(value)) return put(first, last, sign + "inf");
  const double magnitude = std::fabs(value);
  if (magnitude == 0) return put(first, last, sign + "0");

  const Decimal d = shortest_decimal(magnitude);
  const int n = int(d.digits.size());

  std::string scientific = d.digits.substr(0, 1);
  if (n > 1) scientific += "." + d.digits.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", d.exp < 0 ? '-' : '+', std::abs(d.exp));
  scientific += exp;

  std::string fixed;
  if (d.exp >= n - 1) {
    // An integer: its exact value, which past 2^53 has other digits than the shortest ones.
    char whole[320];
    std::snprintf(whole, sizeof whole, "%.0f", magnitude);
    fixed = whole;
  } else if (d.exp >= 0) {
    fixed = d.digits.substr(0, size_t(d.exp) + 1) + "." + d.digits.substr(size_t(d.exp) + 1);
  } else {
    fixed = "0." + std::string(size_t(-d.exp - 1), '0') + d.digits;
  }
  return put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

}  // namespace tavrin::compat
