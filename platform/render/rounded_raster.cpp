#include "platform/render/rounded_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/render/blend.h"

namespace tavrin::render {

namespace {

// Bands up to this wide are painted pixel by pixel from one prepared row; wider ones are mostly
// one solid span.
constexpr int MAX_NARROW_BAND = 64;

// A rounded rectangle by its centre, half size and corner radius.
struct Shape {
  double cx, cy, hw, hh, radius;

  // Signed distance from (x, y) to the outline: negative inside.
  double distance(double x, double y) const {
    double qx = std::abs(x - cx) - (hw - radius), qy = std::abs(y - cy) - (hh - radius);
    double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
  }
  // Half the width of the outline grown by `offset` (negative shrinks) at row y; negative when
  // the row misses it.
  double half_width(double y, double offset) const {
    double r = radius + offset;
    // Shrunk past its corners' radius the outline is a plain rectangle.
    if (r <= 0) return std::abs(y - cy) <= hh + offset ? hw + offset : -1;
    double dy = std::abs(y - cy) - (hh - radius);
    if (dy <= 0) return hw + offset;
    if (r <= 0 || dy >= r) return -1;
    return hw - radius + std::sqrt(r * r - dy * dy);
  }
};

struct Painter {
  SDL_Surface* surface;
  uint32_t rb, ga, solid;
  uint8_t alpha;

  Painter(SDL_Surface* s, Color c)
      : surface(s),
        rb(pack_rb(c.r, c.b)),
        ga(pack_ga(c.g)),
        solid(uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | 0xFF000000u),
        alpha(c.a) {}

  uint32_t* row(int y) const {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
  }
  uint32_t alpha_at(double coverage) const {
    return coverage >= 1 ? alpha : coverage <= 0 ? 0 : uint32_t(coverage * alpha + 0.5);
  }
  void put(uint32_t* px, uint32_t a) const {
    if (a == 0) return;
    *px = a == 255 ? solid : blend_word(*px, rb, ga, a);
  }
  void cover(uint32_t* px, double coverage) const { put(px, alpha_at(coverage)); }
  // Pixels from..to-1 all at the same coverage.
  void span(uint32_t* out, int from, int to, double coverage = 1) const {
    if (from >= to) return;
    uint32_t a = alpha_at(coverage);
    if (a == 255) {
      std::fill(out + from, out + to, solid);
    } else if (a > 0) {
      blend_span(out + from, to - from, rb, ga, a);
    }
  }
};

Shape shape_of(const Rect& r, double radius) {
  double hw = r.w / 2, hh = r.h / 2;
  return {r.x + hw, r.y + hh, hw, hh, std::clamp(radius, 0.0, std::min(hw, hh))};
}

// Rows and columns of the surface the shape can touch, within the clip.
bool bounds(SDL_Surface* s, const SDL_Rect& clip, const Shape& sh, double reach, int& x0, int& x1,
            int& y0, int& y1) {
  x0 = std::max({clip.x, 0, int(std::floor(sh.cx - sh.hw - reach))});
  x1 = std::min({clip.x + clip.w, s->w, int(std::ceil(sh.cx + sh.hw + reach)) + 1});
  y0 = std::max({clip.y, 0, int(std::floor(sh.cy - sh.hh - reach))});
  y1 = std::min({clip.y + clip.h, s->h, int(std::ceil(sh.cy + sh.hh + reach)) + 1});
  return x0 < x1 && y0 < y1;
}

}  // namespace

void fill_rounded_rect_into(SDL_Surface* surface, const SDL_Rect& clip, const Rect& r,
                            double radius, Color c, double feather) {
  if (r.w <= 0 || r.h <= 0 || c.a == 0) return;
  feather = std::max(feather, 1e-3);
  // A rectangle thinner than the feather covers only part of each pixel.
  double thin = std::min(1.0, r.w / feather) * std::min(1.0, r.h / feather);
  if (thin < 1) c = c.with_alpha(uint8_t(std::lround(c.a * thin)));
  if (c.a == 0) return;
  Shape sh = shape_of(r, radius);
  const double half = feather / 2, inv_feather = 1 / feather;
  int x0, x1, y0, y1;
  if (!bounds(surface, clip, sh, half, x0, x1, y0, y1)) return;
  Painter paint(surface, c);
  // Columns whose centres lie between the corners: there the outline is a straight line.
  const double straight = sh.hw - sh.radius;
  const int mid_from = std::max(x0, int(std::ceil(sh.cx - straight - 0.5)));
  const int mid_to = std::min(x1, int(std::floor(sh.cx + straight - 0.5)) + 1);
  // Rows clear of the top and bottom edges and of the corners all look alike across (a string
  // along the neck is a thousand such rows): their edge pixels are worked out once.
  const double band = sh.hh - std::max(sh.radius, half);
  int band_from = y1, band_to = y1;
  if (band >= 0) {
    band_from = std::max(y0, int(std::ceil(sh.cy - band - 0.5)));
    band_to = std::min(y1, int(std::floor(sh.cy + band - 0.5)) + 1);
  }
  static thread_local std::vector<uint8_t> band_alpha;
  static thread_local CoverageRun band_run;  // a narrow band's whole row, four pixels at a time
  bool band_ready = false, band_narrow = false;
  int band_edge_from = 0, band_full_from = 0, band_full_to = 0, band_edge_to = 0;
  int band_run_from = 0;
  for (int y = y0; y < y1; ++y) {
    if (band_ready && y >= band_from && y < band_to) {
      uint32_t* out = paint.row(y);
      if (band_narrow) {
        band_run.apply(out + band_run_from);
        continue;
      }
      for (int x = band_edge_from; x < band_full_from; ++x)
        paint.put(out + x, band_alpha[size_t(x - band_edge_from)]);
      paint.span(out, band_full_from, band_full_to);
      for (int x = band_full_to; x < band_edge_to; ++x)
        paint.put(out + x, band_alpha[size_t(x - band_edge_from)]);
      continue;
    }
    double py = y + 0.5;
    double outer = sh.half_width(py, half);
    if (outer < 0) continue;
    double inner = sh.half_width(py, -half);
    uint32_t* out = paint.row(y);
    double qy = std::abs(py - sh.cy) - (sh.hh - sh.radius);
    if (inner < 0) {
      // A row of the top or bottom edge's fade: the same coverage all along the straight part
      // (where the top or bottom edge is the nearest), exact distances only towards the sides.
      int edge_from = std::max(x0, int(std::floor(sh.cx - outer - 0.5)));
      int edge_to = std::min(x1, int(std::ceil(sh.cx + outer - 0.5)) + 1);
      int a = std::max(edge_from, mid_from), b = std::min(edge_to, mid_to);
      if (qy < 0) {
        // Inside the straight sides (a corner radius under the feather): the sides are nearer
        // than the top or bottom edge within -qy of them.
        a = std::max(a, int(std::ceil(sh.cx - straight - qy - 0.5)));
        b = std::min(b, int(std::floor(sh.cx + straight + qy - 0.5)) + 1);
      }
      if (a < b) {
        paint.span(out, a, b, 0.5 - (qy - sh.radius) * inv_feather);
      } else {
        a = b = edge_to;
      }
      for (int x = edge_from; x < a; ++x)
        paint.cover(out + x, 0.5 - sh.distance(x + 0.5, py) * inv_feather);
      for (int x = b; x < edge_to; ++x)
        paint.cover(out + x, 0.5 - sh.distance(x + 0.5, py) * inv_feather);
      continue;
    }
    // Columns fully inside, then the fading edge pixels on either side.
    int full_from = x1, full_to = x1;
    if (inner >= 0) {
      full_from = std::max(x0, int(std::ceil(sh.cx - inner - 0.5)));
      full_to = std::min(x1, int(std::floor(sh.cx + inner - 0.5)) + 1);
      if (full_from >= full_to) full_from = full_to = x1;
    }
    int edge_from = std::max(x0, int(std::floor(sh.cx - outer - 0.5)));
    int edge_to = std::min(x1, int(std::ceil(sh.cx + outer - 0.5)) + 1);
    if (y >= band_from && y < band_to) {
      // The first row of the band: the others repeat it.
      band_edge_from = edge_from;
      band_edge_to = std::max(edge_from, edge_to);
      band_full_from = std::clamp(full_from, band_edge_from, band_edge_to);
      band_full_to = std::clamp(full_to, band_full_from, band_edge_to);
      band_alpha.assign(size_t(band_edge_to - band_edge_from), 0);
      for (int x = band_edge_from; x < band_edge_to; ++x)
        if (x < band_full_from || x >= band_full_to)
          band_alpha[size_t(x - band_edge_from)] =
              uint8_t(paint.alpha_at(0.5 - sh.distance(x + 0.5, py) * inv_feather));
      band_ready = true;
      band_narrow = band_edge_to - band_edge_from <= MAX_NARROW_BAND;
      if (band_narrow) {
        std::fill(band_alpha.begin() + (band_full_from - band_edge_from),
                  band_alpha.begin() + (band_full_to - band_edge_from), paint.alpha);
        // Whole groups of four: the extra pixels, inside the surface's row, are left as they are.
        const int n = band_edge_to - band_edge_from, whole = (n + 3) / 4 * 4;
        band_run_from = std::min(band_edge_from, surface->w - whole);
        if (band_run_from < 0) {
          band_run_from = band_edge_from;
        } else {
          band_alpha.insert(band_alpha.begin(), size_t(band_edge_from - band_run_from), 0);
          band_alpha.resize(size_t(whole), 0);
        }
        band_run.prepare(paint.rb, paint.ga, band_alpha.data(), int(band_alpha.size()));
      }
      --y;  // painted by the band's own loop
      continue;
    }
    for (int x = edge_from; x < edge_to; ++x) {
      if (x == full_from) {
        paint.span(out, full_from, full_to);
        x = full_to - 1;
        continue;
      }
      paint.cover(out + x, 0.5 - sh.distance(x + 0.5, py) * inv_feather);
    }
  }
}

void stroke_rounded_rect_into(SDL_Surface* surface, const SDL_Rect& clip, const Rect& r,
                              double radius, double width, Color c) {
  if (width <= 0 || c.a == 0) return;
  if (width < 1) {
    c = c.with_alpha(uint8_t(std::lround(c.a * width)));
    width = 1;
  }
  Shape sh = shape_of(r, radius);
  const double reach = width / 2 + 0.5;
  int x0, x1, y0, y1;
  if (!bounds(surface, clip, sh, reach, x0, x1, y0, y1)) return;
  Painter paint(surface, c);
  for (int y = y0; y < y1; ++y) {
    double py = y + 0.5;
    double outer = sh.half_width(py, reach);
    if (outer < 0) continue;
    double hole = sh.half_width(py, -reach);  // nothing of the outline lies inside this
    uint32_t* out = paint.row(y);
    int from = std::max(x0, int(std::floor(sh.cx - outer - 0.5)));
    int to = std::min(x1, int(std::ceil(sh.cx + outer - 0.5)) + 1);
    int skip_from = to, skip_to = to;
    if (hole >= 0) {
      skip_from = std::max(from, int(std::ceil(sh.cx - hole - 0.5)));
      skip_to = std::min(to, int(std::floor(sh.cx + hole - 0.5)) + 1);
    }
    for (int x = from; x < to; ++x) {
      if (x == skip_from && skip_from < skip_to) {
        x = skip_to - 1;
        continue;
      }
      paint.cover(out + x, reach - std::abs(sh.distance(x + 0.5, py)));
    }
  }
}

}  // namespace tavrin::render
