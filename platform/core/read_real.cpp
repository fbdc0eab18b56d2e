#include "platform/core/read_real.h"

#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <version>

namespace tavrin {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether [p, last) starts with word, ignoring case.
bool starts_with_word(const char* p, const char* last, const char* word) {
  for (; *word; ++p, ++word) {
    if (p == last || lower(*p) != *word) return false;
  }
  return true;
}

}  // namespace

std::from_chars_result read_real_portable(const char* first, const char* last, double& value) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;

  if (starts_with_word(p, last, "inf")) {
    p += starts_with_word(p, last, "infinity") ? 8 : 3;
    value = negative ? -std::numeric_limits<double>::infinity()
                     : std::numeric_limits<double>::infinity();
    return {p, std::errc()};
  }
  if (starts_with_word(p, last, "nan")) {
    p += 3;
    // "nan(chars)" takes its parenthesis only when it is closed.
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (is_digit(*q) || (lower(*q) >= 'a' && lower(*q) <= 'z') || *q == '_'))
        ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    value = negative ? -std::numeric_limits<double>::quiet_NaN()
                     : std::numeric_limits<double>::quiet_NaN();
    return {p, std::errc()};
  }

  bool nonzero_digit = false;
  size_t digits = 0;
  for (; p != last && is_digit(*p); ++p, ++digits) nonzero_digit |= *p != '0';
  if (p != last && *p == '.') {
    ++p;
    for (; p != last && is_digit(*p); ++p, ++digits) nonzero_digit |= *p != '0';
  }
  if (digits == 0) return {first, std::errc::invalid_argument};
  // An exponent counts only with at least one digit; "1e" is the number 1 followed by "e".
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && is_digit(*q)) {
      while (q != last && is_digit(*q)) ++q;
      p = q;
    }
  }

  // The pattern is already checked, so strtod sees exactly it: nothing of its wider syntax
  // (blanks, '+', hexadecimal) can come in, and the "C" locale keeps '.' the decimal point.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const std::string text(first, p);
  const double d = strtod_l(text.c_str(), nullptr, c_locale);
  if (std::isinf(d) || (d == 0.0 && nonzero_digit)) return {p, std::errc::result_out_of_range};
  value = d;
  return {p, std::errc()};
}

std::from_chars_result read_real(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
  return read_real_portable(first, last, value);
#endif
}

}  // namespace tavrin
