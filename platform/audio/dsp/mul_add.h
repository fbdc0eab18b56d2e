#pragma once

// a * b + c, lane by lane, as a kernel built twice (wide_kernel.h) computes it on a processor
// with fused multiply-adds: the compiler fuses the pair into one rounding there. WebAssembly has
// no fused multiply-add (and the browser build's fmaf rounds twice), so there the pair rounds
// once through double precision, and the page renders what such a desktop renders. Any thread.

#include <bit>
#include <cstdint>
#include <utility>

#include "platform/audio/dsp/simd.h"

namespace tavrin::audio::simd {

// Whether a double lies exactly half-way between two neighbouring floats.
[[gnu::always_inline]] inline bool half_way(double sum) {
  return (std::bit_cast<uint64_t>(sum) & 0x1fffffff) == 0x10000000;
}
// The half-way double `sum` of `product` + `addend` moved off the half-way point towards the
// exact sum, unless it is the exact sum.
[[gnu::always_inline]] inline double off_half_way(double product, double addend, double sum) {
  const double addend_part = sum - product;
  const double error = (product - (sum - addend_part)) + (addend - addend_part);
  const uint64_t bits = std::bit_cast<uint64_t>(sum);
  if (error == 0.0) return sum;
  return std::bit_cast<double>((error > 0.0) == (sum > 0.0) ? bits + 1 : bits - 1);
}
// The product of two floats is exact in double; the sum then rounds twice, to double and to
// float, which only errs when the double lands exactly half-way between two floats without
// being the exact sum: that double steps towards the exact sum first. One rounding, as a fused
// multiply-add's, for results in the range of normal floats.
[[gnu::always_inline]] inline float fused_mul_add(float a, float b, float c) {
  const double p = double(a) * double(b);
  const double s = p + double(c);
  if (half_way(s)) [[unlikely]]
    return float(off_half_way(p, double(c), s));
  return float(s);
}

// Either argument may be a scalar, spread over the lanes as vector arithmetic spreads it.
#ifdef __EMSCRIPTEN__
template <int I, typename X>
[[gnu::always_inline]] inline float lane(const X& x) {
  if constexpr (sizeof(X) == sizeof(float))
    return x;
  else
    return x[I];
}
// Lane by lane with every lane named, so the vectors stay in registers (a loop over the lanes
// put them in memory and ran the interpolator several times slower).
template <typename V, typename A, typename B, typename C, int... I>
[[gnu::always_inline]] inline V fused_lanes(const A& a, const B& b, const C& c,
                                            std::integer_sequence<int, I...>) {
  return V{fused_mul_add(lane<I>(a), lane<I>(b), lane<I>(c))...};
}
template <typename A, typename B, typename C>
[[gnu::always_inline]] inline auto mul_add(const A& a, const B& b, const C& c) {
  using V = decltype(a * b + c);
  if constexpr (sizeof(V) == sizeof(float))
    return fused_mul_add(a, b, c);
  else
    return fused_lanes<V>(a, b, c, std::make_integer_sequence<int, sizeof(V) / sizeof(float)>{});
}
#else
// Fused in the wider clone, rounded twice in the baseline's.
template <typename A, typename B, typename C>
[[gnu::always_inline]] inline auto mul_add(const A& a, const B& b, const C& c) {
  return a * b + c;
}
#endif

}  // namespace tavrin::audio::simd
