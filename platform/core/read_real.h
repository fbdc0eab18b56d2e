#pragma once

// Reading a real number from text as std::from_chars does (general format: an optional '-',
// digits with an optional fraction and exponent, "inf", "infinity", "nan", "nan(...)"; no
// leading blank, '+' or hexadecimal), whatever the locale. A value too large or too small for a
// double is result_out_of_range and leaves value unchanged.

#include <charconv>

namespace tavrin {

// std::from_chars where the standard library has it for doubles, read_real_portable where it
// does not (libc++ before 20), with the same results.
std::from_chars_result read_real(const char* first, const char* last, double& value);

// The same, with strtod under the "C" locale instead of std::from_chars.
std::from_chars_result read_real_portable(const char* first, const char* last, double& value);

}  // namespace tavrin
