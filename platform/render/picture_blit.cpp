#include "platform/render/picture_blit.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrin::render {

namespace {

// Scaled copies up to this many pixels are kept whole (a 720 x 2600 neck is under 2 million).
constexpr size_t MAX_KEPT_PIXELS = size_t(8) << 20;
// SDL refuses to scale beyond this size; such a picture draws nothing either way.
constexpr int MAX_SIDE = 65535;
constexpr uint32_t ONE = 128;  // weights are 7-bit

// Where output pixel i of n samples a source of `src` pixels, as SDL's bilinear stretch places
// it: pixel centres on pixel centres, 16.16 fixed point, held at the first and last source pixel
// outside them. Gives the first source pixel and the 7-bit weight of the next one.
struct Sample {
  int index;
  uint32_t weight;
};

struct Sampling {
  int64_t start;
  int64_t step;
  int src;
  Sampling(int source, int n) : src(source) {
    step = int64_t((uint32_t(source) << 16) / uint32_t(n));
    start = ((step * 32768 + 32768) >> 16) - 32768;
  }
  Sample at(int i) const {
    const int64_t fp = start + i * step;
    if (fp < 0) return {0, 0};
    const int index = int(fp >> 16);
    if (index > src - 2) return {src - 1, 0};
    return {index, uint32_t(fp >> 9) & (ONE - 1)};
  }
};

}  // namespace

bool is_opaque(const Image& img) {
  const size_t n = size_t(img.width) * img.height;
  if (img.rgba.size() < n * 4) return false;
  for (size_t i = 0; i < n; ++i)
    if (img.rgba[4 * i + 3] != 255) return false;
  return true;
}

void ScaledPicture::resize(const Image& img, int width, int height) {
  width_ = width;
  height_ = height;
  cols_.resize(size_t(width));
  const Sampling across(img.width, width);
  for (int x = 0; x < width; ++x) {
    const Sample s = across.at(x);
    cols_[size_t(x)] = uint32_t(s.index) << 7 | s.weight;
  }
  mixed_.resize(size_t(img.width) * 4);
  kept_ = size_t(width) * size_t(height) <= MAX_KEPT_PIXELS;
  // Every row is written before it is shown, so the storage of an earlier size is reused as is.
  pixels_.resize(kept_ ? size_t(width) * height : size_t(width));
  row_ready_.assign(kept_ ? size_t(height) : 0, 0);
}

const uint32_t* ScaledPicture::row(const Image& img, int y) {
  uint32_t* out = pixels_.data() + (kept_ ? size_t(y) * width_ : 0);
  if (kept_ && row_ready_[size_t(y)]) return out;
  const Sample down = Sampling(img.height, height_).at(y);
  const size_t stride = size_t(img.width) * 4;
  const uint8_t* r0 = img.rgba.data() + size_t(down.index) * stride;
  const uint8_t* r1 = down.weight ? r0 + stride : r0;
  // The two rows mixed first (weights summing to 128), then neighbours along the row (again),
  // without rounding in between.
  const uint32_t fh = down.weight;
  for (size_t i = 0; i < stride; ++i) mixed_[i] = uint16_t(r0[i] * (ONE - fh) + r1[i] * fh);
  const int last_src = img.width - 1;
  const uint16_t* mixed = mixed_.data();
  for (int x = 0; x < width_; ++x) {
    const uint32_t col = cols_[size_t(x)];
    const int a = int(col >> 7), b = std::min(a + 1, last_src);
    const uint32_t fw = col & (ONE - 1);
#if defined(__SSE2__)
    // Both neighbours' channels side by side, weighted and summed in one step.
    const __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mixed + 4 * a));
    const __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mixed + 4 * b));
    __m128i v =
        _mm_madd_epi16(_mm_unpacklo_epi16(p0, p1), _mm_set1_epi32(int(fw << 16 | (ONE - fw))));
    v = _mm_srli_epi32(v, 14);
    v = _mm_packs_epi32(v, v);
    out[x] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
#else
    uint32_t px = 0;
    for (int k = 0; k < 4; ++k)
      px |= ((mixed[4 * a + k] * (ONE - fw) + mixed[4 * b + k] * fw) >> 14) << (8 * k);
    out[x] = px;
#endif
  }
  if (kept_) row_ready_[size_t(y)] = 1;
  return out;
}

void ScaledPicture::draw(SDL_Surface* surface, const SDL_Rect& clip, const Image& img,
                         const SDL_Rect& dst) {
  if (dst.w <= 0 || dst.h <= 0 || dst.w > MAX_SIDE || dst.h > MAX_SIDE) return;
  if (img.width <= 0 || img.height <= 0) return;
  const int x0 = std::max({clip.x, 0, dst.x});
  const int x1 = std::min({clip.x + clip.w, surface->w, dst.x + dst.w});
  const int y0 = std::max({clip.y, 0, dst.y});
  const int y1 = std::min({clip.y + clip.h, surface->h, dst.y + dst.h});
  if (x0 >= x1 || y0 >= y1) return;
  const size_t bytes = size_t(x1 - x0) * 4;
  auto* target = static_cast<uint8_t*>(surface->pixels);
  if (dst.w == img.width && dst.h == img.height) {
    // Drawn at its own size: a plain copy.
    for (int y = y0; y < y1; ++y)
      std::memcpy(target + size_t(y) * surface->pitch + size_t(x0) * 4,
                  img.rgba.data() + (size_t(y - dst.y) * img.width + (x0 - dst.x)) * 4, bytes);
    return;
  }
  if (dst.w != width_ || dst.h != height_) resize(img, dst.w, dst.h);
  for (int y = y0; y < y1; ++y)
    std::memcpy(target + size_t(y) * surface->pitch + size_t(x0) * 4,
                row(img, y - dst.y) + (x0 - dst.x), bytes);
}

}  // namespace tavrin::render
