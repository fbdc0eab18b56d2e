#include "platform/render/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/render/blend.h"

namespace tavrin::render {

namespace {

struct Edge {
  double a, b, c;  // value at (x, y) = a * x + b * y + c
  double inv_a;    // 1 / a, or 0 for a horizontal edge
  bool inclusive;  // pixels exactly on this edge belong to this triangle
  double at(double x, double y) const { return a * x + b * y + c; }
};

Edge make_edge(const SDL_FPoint& p, const SDL_FPoint& q) {
  double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
  // Positive inside a triangle wound so that every edge's value is positive.
  Edge e{-dy, dx, dy * p.x - dx * p.y, dy != 0 ? -1.0 / dy : 0.0, false};
  // The neighbour across a shared edge walks it the other way, so exactly one side takes it.
  e.inclusive = dy > 0 || (dy == 0 && dx < 0);
  return e;
}

inline bool inside(double w, const Edge& e) {
  return w > 0 || (w == 0 && e.inclusive);
}

inline void blend_pixel(uint8_t* px, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  uint32_t d;
  std::memcpy(&d, px, 4);
  d = blend_word(d, pack_rb(r, b), pack_ga(g), a);
  std::memcpy(px, &d, 4);
}

void triangle(SDL_Surface* s, const SDL_Rect& clip, const SDL_Vertex& v0, SDL_Vertex v1,
              SDL_Vertex v2) {
  const SDL_FPoint& p0 = v0.position;
  double area = (double(v1.position.x) - p0.x) * (double(v2.position.y) - p0.y) -
                (double(v1.position.y) - p0.y) * (double(v2.position.x) - p0.x);
  if (area == 0 || !std::isfinite(area)) return;
  if (area < 0) {
    std::swap(v1, v2);
    area = -area;
  }
  const SDL_FPoint& p1 = v1.position;
  const SDL_FPoint& p2 = v2.position;
  double min_y = std::min({p0.y, p1.y, p2.y}), max_y = std::max({p0.y, p1.y, p2.y});
  double min_x = std::min({p0.x, p1.x, p2.x}), max_x = std::max({p0.x, p1.x, p2.x});
  int x0 = std::max(clip.x, int(std::floor(min_x - 0.5)));
  int x1 = std::min(clip.x + clip.w, int(std::ceil(max_x + 0.5)));
  int y0 = std::max(clip.y, int(std::floor(min_y - 0.5)));
  int y1 = std::min(clip.y + clip.h, int(std::ceil(max_y + 0.5)));
  if (x0 >= x1 || y0 >= y1) return;

  // Weights: e0 is opposite v0 (edge v1->v2), and so on.
  Edge e0 = make_edge(p1, p2), e1 = make_edge(p2, p0), e2 = make_edge(p0, p1);
  const SDL_Color c0 = v0.color, c1 = v1.color, c2 = v2.color;
  const bool uniform = c0.r == c1.r && c0.r == c2.r && c0.g == c1.g && c0.g == c2.g &&
                       c0.b == c1.b && c0.b == c2.b && c0.a == c1.a && c0.a == c2.a;
  if (uniform && c0.a == 0) return;
  const double inv = 1.0 / area;
  // Each channel is linear across the triangle: its value at (x, y) and its step along x, in
  // 16.16 fixed point.
  struct Channel {
    double at_origin, dx, dy;
  };
  auto channel = [&](double a0, double a1, double a2) {
    // value = a0 * l0 + a1 * l1 + a2 * l2, with l = w / area and w linear in x and y.
    Channel ch;
    ch.dx = (a0 * e0.a + a1 * e1.a + a2 * e2.a) * inv;
    ch.dy = (a0 * e0.b + a1 * e1.b + a2 * e2.b) * inv;
    ch.at_origin = (a0 * e0.c + a1 * e1.c + a2 * e2.c) * inv;
    return ch;
  };
  Channel cr{}, cg{}, cb{}, ca{};
  if (!uniform) {
    cr = channel(c0.r, c1.r, c2.r);
    cg = channel(c0.g, c1.g, c2.g);
    cb = channel(c0.b, c1.b, c2.b);
    ca = channel(c0.a, c1.a, c2.a);
  }
  const uint32_t solid = uint32_t(c0.r) | uint32_t(c0.g) << 8 | uint32_t(c0.b) << 16 | 0xFF000000u;

  for (int y = y0; y < y1; ++y) {
    double py = y + 0.5;
    // The span of this row inside all three edges: where each edge crosses the row, then
    // settled exactly on that edge's own test (so a shared edge is drawn once).
    int xs = x0, xe = x1;
    bool empty_row = false;
    for (const Edge* e : {&e0, &e1, &e2}) {
      double rest = e->b * py + e->c;
      auto in = [&](int x) { return inside(e->a * (x + 0.5) + rest, *e); };
      if (e->a > 0) {
        double t = -rest * e->inv_a - 0.5;
        if (!(t < x1)) {
          empty_row = true;
          break;
        }
        if (t > xs) {
          // The first pixel whose centre is past the edge; only a centre (almost) on the edge
          // needs the edge's own test.
          double f = std::floor(t);
          int x = int(f) + 1;
          if (t - f < 1e-6 || f + 1 - t < 1e-6) {
            x = int(f);
            if (!in(x)) ++x;
            if (in(x - 1)) --x;
          }
          xs = std::max(xs, x);
        }
      } else if (e->a < 0) {
        double t = -rest * e->inv_a - 0.5;
        if (!(t >= x0 - 1)) {
          empty_row = true;
          break;
        }
        if (t < xe) {
          double f = std::floor(t);
          int x = int(f) + 1;  // the first pixel past the edge
          if (t - f < 1e-6 || f + 1 - t < 1e-6) {
            if (in(x)) ++x;
            if (!in(x - 1)) --x;
          }
          xe = std::min(xe, x);
        }
      } else if (!inside(rest, *e)) {
        empty_row = true;
        break;
      }
    }
    if (empty_row || xs >= xe) continue;

    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    if (uniform) {
      if (c0.a == 255) {
        auto* out = reinterpret_cast<uint32_t*>(row) + xs;
        std::fill(out, out + (xe - xs), solid);
      } else {
        auto* out = reinterpret_cast<uint32_t*>(row) + xs;
        blend_span(out, xe - xs, pack_rb(c0.r, c0.b), pack_ga(c0.g), c0.a);
      }
      continue;
    }
    auto fixed = [&](const Channel& ch) {
      return int64_t(std::lrint((ch.at_origin + ch.dx * (xs + 0.5) + ch.dy * py) * 65536.0));
    };
    int64_t r = fixed(cr), g = fixed(cg), b = fixed(cb), a = fixed(ca);
    const int64_t dr = std::lrint(cr.dx * 65536.0), dg = std::lrint(cg.dx * 65536.0),
                  db = std::lrint(cb.dx * 65536.0), da = std::lrint(ca.dx * 65536.0);
    auto to8 = [](int64_t v) { return uint32_t(std::clamp<int64_t>((v + 32768) >> 16, 0, 255)); };
    for (int x = xs; x < xe; ++x, r += dr, g += dg, b += db, a += da) {
      uint32_t alpha = to8(a);
      if (alpha == 0) continue;
      uint8_t* px = row + x * 4;
      if (alpha == 255) {
        px[0] = uint8_t(to8(r)), px[1] = uint8_t(to8(g)), px[2] = uint8_t(to8(b)), px[3] = 255;
      } else {
        blend_pixel(px, to8(r), to8(g), to8(b), alpha);
      }
    }
  }
}

}  // namespace

void blend_mask(SDL_Surface* surface, const SDL_Rect& clip, int x, int y, int w, int h,
                const uint8_t* coverage, SDL_Color c) {
  int x0 = std::max({x, clip.x, 0}), x1 = std::min({x + w, clip.x + clip.w, surface->w});
  int y0 = std::max({y, clip.y, 0}), y1 = std::min({y + h, clip.y + clip.h, surface->h});
  if (x0 >= x1) return;
  const uint32_t rb = pack_rb(c.r, c.b), ga = pack_ga(c.g);
  for (int py = y0; py < y1; ++py) {
    auto* row =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + py * surface->pitch);
    const uint8_t* cov = coverage + size_t(py - y) * w + (x0 - x);
    blend_coverage(row + x0, cov, x1 - x0, rb, ga, c.a);
  }
}

void rasterize(SDL_Surface* surface, const SDL_Rect& clip, std::span<const SDL_Vertex> vertices,
               std::span<const int> indices) {
  SDL_Rect bounds{0, 0, surface->w, surface->h};
  SDL_Rect c;
  if (!SDL_IntersectRect(&clip, &bounds, &c)) return;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    int a = indices[i], b = indices[i + 1], d = indices[i + 2];
    if (a < 0 || b < 0 || d < 0 || size_t(std::max({a, b, d})) >= vertices.size()) continue;
    triangle(surface, c, vertices[a], vertices[b], vertices[d]);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace tavrin::render
