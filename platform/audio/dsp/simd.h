#pragma once

// Small vectors of floats for the inner loops of the effects and the voice renderer, in the
// compiler's portable vector types: they become SSE, AVX or NEON registers, whatever the target
// has. Helpers take vectors by reference and are always inlined, so no call ever passes one in a
// register whose convention differs between instruction sets. Any thread.

#include <bit>
#include <cstdint>
#include <cstring>

// Eight-float vectors come back from inline helpers; their calling convention never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tavrin::audio::simd {

using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
using F8 = float __attribute__((vector_size(32)));
using I8 = int32_t __attribute__((vector_size(32)));
using F2 = float __attribute__((vector_size(8)));
using D2 = double __attribute__((vector_size(16)));

template <typename V>
[[gnu::always_inline]] inline V load(const float* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <typename V>
[[gnu::always_inline]] inline void store(float* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

template <typename V>
[[gnu::always_inline]] inline V splat(float x) {
  return V{} + x;
}

template <typename V>
[[gnu::always_inline]] inline V vmax(const V& a, const V& b) {
  return a > b ? a : b;
}
template <typename V>
[[gnu::always_inline]] inline V vmin(const V& a, const V& b) {
  return a < b ? a : b;
}

// Lane j of the result is lane index[j] (0..15) of the sixteen floats lo, hi.
[[gnu::always_inline]] inline F8 permute16(const F8& lo, const F8& hi, const I8& index) {
#if defined(__GNUC__) && !defined(__clang__)
  return __builtin_shuffle(lo, hi, index);
#else
  F8 out;
  for (int j = 0; j < 8; ++j) out[j] = index[j] < 8 ? lo[index[j]] : hi[index[j] - 8];
  return out;
#endif
}

// Whether any lane of a comparison holds.
[[gnu::always_inline]] inline bool any(const I8& mask) {
  const I4 a = __builtin_shufflevector(mask, mask, 0, 1, 2, 3) |
               __builtin_shufflevector(mask, mask, 4, 5, 6, 7);
  const I4 b = a | __builtin_shufflevector(a, a, 2, 3, 0, 1);
  return (b[0] | b[1]) != 0;
}

// |x| and the sign bit of x, by their bits.
[[gnu::always_inline]] inline F8 vabs(const F8& x) {
  return std::bit_cast<F8>(std::bit_cast<I8>(x) & 0x7fffffff);
}
[[gnu::always_inline]] inline F4 vabs4(const F4& x) {
  return std::bit_cast<F4>(std::bit_cast<I4>(x) & 0x7fffffff);
}
[[gnu::always_inline]] inline F8 copy_sign(const F8& magnitude, const F8& sign) {
  return std::bit_cast<F8>((std::bit_cast<I8>(magnitude) & 0x7fffffff) |
                           (std::bit_cast<I8>(sign) & static_cast<int32_t>(0x80000000u)));
}

// The vector forms of fast_log2 and fast_exp2 in decibels.h, the same series term for term.
[[gnu::always_inline]] inline F8 log2(const F8& x) {
  const I8 bits = std::bit_cast<I8>(vmax(x, splat<F8>(1e-30f)));
  I8 e = ((bits >> 23) & 0xff) - 127;
  F8 m = std::bit_cast<F8>((bits & 0x007fffff) | 0x3f800000);
  const auto high = m > 1.41421356f;
  m = high ? m * 0.5f : m;
  e = high ? e + 1 : e;
  const F8 s = (m - 1.0f) / (m + 1.0f);
  const F8 s2 = s * s;
  const F8 series = s * (2.0f + s2 * (2.0f / 3.0f + s2 * (2.0f / 5.0f + s2 * (2.0f / 7.0f))));
  return __builtin_convertvector(e, F8) + series * 1.44269504f;
}
[[gnu::always_inline]] inline F8 exp2(const F8& x_in) {
  const F8 x = vmin(vmax(x_in, splat<F8>(-126.0f)), splat<F8>(126.0f));
  const I8 n = __builtin_convertvector(x + 127.5f, I8) - 127;
  const F8 y = (x - __builtin_convertvector(n, F8)) * 0.69314718f;
  const F8 p =
      1.0f + y * (1.0f + y * (0.5f + y * (1.0f / 6.0f +
                                          y * (1.0f / 24.0f + y * (1.0f / 120.0f + y / 720.0f)))));
  return p * std::bit_cast<F8>((n + 127) << 23);
}

}  // namespace tavrin::audio::simd
