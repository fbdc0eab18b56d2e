#pragma once

// Source-over blending of one colour onto RGBA32 pixels in memory, shared by the rasterizers.
// Every path rounds the same way, so a span blended four pixels at a time matches one blended
// pixel by pixel.

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrin::render {

// x / 255, rounded, for x up to 255 * 255 + 127.
inline uint32_t div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Red and blue, then green and a full alpha, in the 16-bit lanes of a word as blend_word takes
// them.
inline uint32_t pack_rb(uint32_t r, uint32_t b) {
  return r | (b << 16);
}
inline uint32_t pack_ga(uint32_t g) {
  return g | (255u << 16);
}

// An opaque colour (src_rb, src_ga) at coverage a over an RGBA pixel, two channels at a time in
// one 32-bit word. The destination's alpha takes a + dst_a * (1 - a).
inline uint32_t blend_word(uint32_t dst, uint32_t src_rb, uint32_t src_ga, uint32_t a) {
  uint32_t na = 255 - a;
  uint32_t rb = (dst & 0x00FF00FFu) * na + src_rb * a + 0x00800080u;
  uint32_t ga = ((dst >> 8) & 0x00FF00FFu) * na + src_ga * a + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  ga = ((ga + ((ga >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  return rb | (ga << 8);
}

// blend_word over pixels out[0..n-1], all at coverage a (1 to 254).
inline void blend_span(uint32_t* out, int n, uint32_t src_rb, uint32_t src_ga, uint32_t a) {
  int x = 0;
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes: every lane's products stay under 65536 as above.
  const uint32_t na = 255 - a;
  const uint32_t src =
      (src_rb & 0xFF) | (src_ga & 0xFF) << 8 | ((src_rb >> 16) & 0xFF) << 16 | 0xFF000000u;
  const __m128i zero = _mm_setzero_si128();
  const __m128i src16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(src)), zero);
  const __m128i add =
      _mm_add_epi16(_mm_mullo_epi16(src16, _mm_set1_epi16(short(a))), _mm_set1_epi16(128));
  const __m128i keep = _mm_set1_epi16(short(na));
  auto mix = [&](__m128i d) {
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(d, keep), add);
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
  };
  for (; x + 4 <= n; x += 4) {
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
    __m128i lo = mix(_mm_unpacklo_epi8(d, zero)), hi = mix(_mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < n; ++x) out[x] = blend_word(out[x], src_rb, src_ga, a);
}

// out[x] gets the colour at coverage cov[x] scaled by alpha (0 to 255), for x in 0..n-1: a glyph's
// row of text.
inline void blend_coverage(uint32_t* out, const uint8_t* cov, int n, uint32_t src_rb,
                           uint32_t src_ga, uint32_t alpha) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const uint32_t src =
      (src_rb & 0xFF) | (src_ga & 0xFF) << 8 | ((src_rb >> 16) & 0xFF) << 16 | 0xFF000000u;
  const __m128i src16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(src)), zero);
  const __m128i all = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
  const __m128i scale = _mm_set1_epi16(short(alpha));
  auto mix = [&](__m128i d, __m128i a) {
    if (alpha != 255) {
      // div255(a * alpha), lane by lane
      __m128i v = _mm_add_epi16(_mm_mullo_epi16(a, scale), half);
      a = _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    }
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(all, a)),
                              _mm_add_epi16(_mm_mullo_epi16(src16, a), half));
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
  };
  for (; x + 4 <= n; x += 4) {
    uint32_t four;
    std::memcpy(&four, cov + x, 4);
    if (four == 0) continue;
    // Each coverage byte spread over its pixel's four channels.
    __m128i c = _mm_cvtsi32_si128(int(four));
    c = _mm_unpacklo_epi8(c, c);
    c = _mm_unpacklo_epi16(c, c);
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
    __m128i lo = mix(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(c, zero));
    __m128i hi = mix(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(c, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < n; ++x) {
    uint32_t a = cov[x];
    if (a == 0) continue;
    if (alpha != 255) a = div255(a * alpha);
    out[x] = blend_word(out[x], src_rb, src_ga, a);
  }
}

// A run of pixels each at its own coverage of one colour, worked out once and laid over many
// rows: the rows of a string along the neck are all alike. Matches blend_word pixel for pixel
// (coverage 255 gives the colour, 0 leaves the pixel).
class CoverageRun {
 public:
  void prepare(uint32_t src_rb, uint32_t src_ga, const uint8_t* alpha, int n);
  void apply(uint32_t* out) const;
  int size() const { return n_; }

 private:
  int n_ = 0;
  uint32_t rb_ = 0, ga_ = 0;
  std::vector<uint8_t> alpha_;
  // 16-bit lanes, 8 per pair of pixels: the weight kept of what is there and the colour added.
  std::vector<uint16_t> keep_, add_;
};

inline void CoverageRun::prepare(uint32_t src_rb, uint32_t src_ga, const uint8_t* alpha, int n) {
  n_ = n;
  rb_ = src_rb;
  ga_ = src_ga;
  alpha_.assign(alpha, alpha + n);
  keep_.clear();
  add_.clear();
  const uint32_t channels[4] = {src_rb & 0xFF, src_ga & 0xFF, src_rb >> 16 & 0xFF, 255};
  for (int x = 0; x < n; ++x) {
    for (uint32_t c : channels) {
      keep_.push_back(uint16_t(255 - alpha[x]));
      add_.push_back(uint16_t(c * alpha[x] + 128));
    }
  }
}

inline void CoverageRun::apply(uint32_t* out) const {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  auto mix = [](__m128i d, __m128i keep, __m128i add) {
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(d, keep), add);
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
  };
  // Held here: stores to the pixels could otherwise be the vectors' own pointers.
  const uint16_t* keep = keep_.data();
  const uint16_t* add = add_.data();
  auto lanes = [](const uint16_t* v, int pixel) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 4 * pixel));
  };
  for (; x + 4 <= n_; x += 4) {
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
    __m128i lo = mix(_mm_unpacklo_epi8(d, zero), lanes(keep, x), lanes(add, x));
    __m128i hi = mix(_mm_unpackhi_epi8(d, zero), lanes(keep, x + 2), lanes(add, x + 2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < n_; ++x) {
    const uint32_t a = alpha_[size_t(x)];
    if (a == 255) {
      out[x] = (rb_ & 0x00FF00FFu) | (ga_ & 0xFFu) << 8 | 0xFF000000u;
    } else if (a > 0) {
      out[x] = blend_word(out[x], rb_, ga_, a);
    }
  }
}

}  // namespace tavrin::render
