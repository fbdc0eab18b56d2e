#pragma once

// A first-order recursion s[i] = u[i] + k s[i-1] over a block whose inputs are all known, worked
// eight frames at a time as a prefix sum (three shift-and-add steps) instead of frame by frame,
// so the only chain from frame to frame is one step per eight frames. Any thread: no state of
// its own.

#include "platform/audio/dsp/simd.h"

namespace tavrin::audio {

// The powers of k a block scan needs.
struct ScanPowers {
  simd::F8 k1, k2;
  simd::F8 upper;  // 0 in the lower four lanes, k^(j-3) in the upper ones
  simd::F8 carry;  // k^(j+1) in lane j: how much of the previous block's last value reaches it
  float k8;

  explicit ScanPowers(float k) {
    k1 = simd::splat<simd::F8>(k);
    k2 = k1 * k1;
    float p = k;
    for (int j = 0; j < 8; ++j) {
      carry[j] = p;
      upper[j] = j < 4 ? 0.0f : carry[j - 4];
      p *= k;
    }
    k8 = carry[7];
  }
};

// Eight frames of the recursion from a zero start: lane j becomes sum over m <= j of k^(j-m) u[m].
[[gnu::always_inline]] inline simd::F8 scan8(const simd::F8& u, const ScanPowers& p) {
  // Each half of four on its own (shifts that stay within a half are cheap), then the lower
  // half's last value into the upper half.
  const simd::F8 zero{};
  simd::F8 v = u;
  v += p.k1 * __builtin_shufflevector(v, zero, 8, 0, 1, 2, 8, 4, 5, 6);
  v += p.k2 * __builtin_shufflevector(v, zero, 8, 8, 0, 1, 8, 8, 4, 5);
  v += p.upper * __builtin_shufflevector(v, v, 3, 3, 3, 3, 3, 3, 3, 3);
  return v;
}

// In place: u becomes s. `carry` is s[-1]; returns s[n-1]. The blocks are scanned on their own
// first, so the only chain left from block to block is one multiply-add per eight frames.
[[gnu::always_inline]] inline float one_pole_scan(float* u, int n, float k, float carry) {
  const ScanPowers p(k);
  const int whole = n & ~7;
  for (int i = 0; i < whole; i += 8) simd::store(u + i, scan8(simd::load<simd::F8>(u + i), p));
  for (int i = 0; i < whole; i += 8) {
    const simd::F8 v = simd::load<simd::F8>(u + i) + p.carry * carry;
    carry = u[i + 7] + p.k8 * carry;
    simd::store(u + i, v);
  }
  for (int i = whole; i < n; ++i) {
    carry = u[i] + k * carry;
    u[i] = carry;
  }
  return carry;
}

}  // namespace tavrin::audio
