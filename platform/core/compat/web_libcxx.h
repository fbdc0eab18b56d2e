#pragma once

// Put before every source of the browser build (cmake/web.cmake): what emscripten's older libc++
// and its C library lack and the code uses as standard. Nothing here is seen by the desktop.

#ifdef __cplusplus
#include <bit>
#include <charconv>

#include "platform/core/compat/shortest_double.h"

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast between types of different sizes");
  return __builtin_bit_cast(To, from);
}
#endif

#if !defined(__cpp_lib_to_chars)
inline to_chars_result to_chars(char* first, char* last, double value) {
  return tavrin::compat::shortest_double_text(first, last, value);
}
#endif

}  // namespace std

#include <cstdio>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
// renameat2 with RENAME_NOREPLACE only (platform/core/compat/web_renameat2.cpp); its link()
// always fails, so a no-replace move needs this.
extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                         unsigned int flags);
#endif
#endif
