#pragma once

// a * b + c, lane by lane, as a kernel built twice (wide_kernel.h) computes it on a processor
// with fused multiply-adds: the compiler fuses the pair into one rounding there. WebAssembly has
// no fused multiply-add, so the browser build rounds once through double precision by the same
// rule, and the page renders what such a desktop renders. Any thread.

#include <bit>
#include <cstdint>

#include "platform/audio/dsp/simd.h"

namespace tavrin::audio::simd {

// The product of two floats is exact in double; the sum then rounds twice, to double and to
// float, which only errs when the double lands exactly half-way between two floats without
// being the exact sum: that double steps towards the exact sum first. Exact for results in the
// range of normal floats.
[[gnu::always_inline]] inline float fused_mul_add(float a, float b, float c) {
  const double p = double(a) * double(b);
  const double s = p + double(c);
  uint64_t bits = std::bit_cast<uint64_t>(s);
  if ((bits & 0x1fffffff) != 0x10000000) [[likely]]
    return float(s);
  // The rounding error of p + c, exactly.
  const double c_part = s - p;
  const double error = (p - (s - c_part)) + (double(c) - c_part);
  if (error != 0.0) bits = (error > 0.0) == (s > 0.0) ? bits + 1 : bits - 1;
  return float(std::bit_cast<double>(bits));
}

// Either argument may be a scalar, spread over the lanes as vector arithmetic spreads it.
#ifdef __EMSCRIPTEN__
template <typename A, typename B, typename C>
[[gnu::always_inline]] inline auto mul_add(const A& a, const B& b, const C& c) {
  using V = decltype(a * b + c);
  if constexpr (sizeof(V) == sizeof(float)) {
    return fused_mul_add(a, b, c);
  } else {
    const auto lane = [](const auto& x, int i) -> float {
      if constexpr (sizeof(x) == sizeof(float))
        return x;
      else
        return x[i];
    };
    V out;
    for (int i = 0; i < int(sizeof(V) / sizeof(float)); ++i)
      out[i] = fused_mul_add(lane(a, i), lane(b, i), lane(c, i));
    return out;
  }
}
#else
// Fused in the wider clone, rounded twice in the baseline's.
template <typename A, typename B, typename C>
[[gnu::always_inline]] inline auto mul_add(const A& a, const B& b, const C& c) {
  return a * b + c;
}
#endif

}  // namespace tavrin::audio::simd
