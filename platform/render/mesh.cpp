/*
 * Builds triangle meshes for shapes with soft edges. Each shape appends contours of vertices: full
 * colour inside, alpha zero outside, so that interpolation between them gives the antialiased rim.
 * An outline function fills scratch_, contour() copies it into the vertex list, and ring() or
 * band_fill() then joins contours by index. Contours joined by a ring must have equal point counts
 * in the same order, which is why one segment count serves all contours of a shape. scratch_ is
 * overwritten by each outline, so it has to be copied before the next.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrin::render {

namespace {

constexpr double HALF_PI = std::numbers::pi / 2;

Color scaled_alpha(Color c, double factor) {
  return c.with_alpha(uint8_t(std::lround(std::clamp(factor, 0.0, 1.0) * c.a)));
}

double cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// Shoelace sum: positive when the points run clockwise on a screen whose y grows downwards, as for
// (0,0), (1,0), (1,1), which gives 0.5.
double signed_area(std::span<const Vec2> p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += cross(p[i], p[(i + 1) % p.size()]);
  return a / 2;
}

// Expects a, b, c in positive winding; points on an edge count as inside.
bool inside_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  double d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

}  // namespace

int rounded_rect_segments(double radius) {
  // Corners stay within about a quarter of a pixel of the true arc.
  return std::clamp(int(std::ceil(std::sqrt(std::max(radius, 0.0)) * 1.15)), 1, 16);
}

// Emits 4 * (segments + 1) points, clockwise on screen from the left end of the top-left corner.
// The count holds even at radius zero, where a corner's points coincide, so contours at different
// offsets still pair up. segments must be at least 1.
void rounded_rect_outline(const Rect& r, double radius, double offset, int segments,
                          std::vector<Vec2>& out) {
  out.clear();
  double x0 = r.x - offset, y0 = r.y - offset;
  double x1 = r.x + r.w + offset, y1 = r.y + r.h + offset;
  // An inset larger than the rectangle collapses to its middle instead of turning inside out: x
  // 10, width 0.5 and offset -0.5 give 10.5 and 10, so both become 10.25.
  if (x1 < x0) x0 = x1 = r.x + r.w / 2;
  if (y1 < y0) y0 = y1 = r.y + r.h / 2;
  double rr = std::clamp(radius + offset, 0.0, std::min(x1 - x0, y1 - y0) / 2);
  const Vec2 centers[4] = {
      {x0 + rr, y0 + rr}, {x1 - rr, y0 + rr}, {x1 - rr, y1 - rr}, {x0 + rr, y1 - rr}};
  const double starts[4] = {2 * HALF_PI, 3 * HALF_PI, 0, HALF_PI};
  for (int corner = 0; corner < 4; ++corner) {
    for (int s = 0; s <= segments; ++s) {
      double a = starts[corner] + HALF_PI * s / segments;
      out.push_back(centers[corner] + Vec2{std::cos(a), std::sin(a)} * rr);
    }
  }
}

int circle_segments(double radius) {
  // A multiple of four, so the outline is symmetric about both axes (see Mesh::band_fill).
  int n = std::clamp(int(std::ceil(std::sqrt(std::max(radius, 0.0)) * 8)), 16, 200);
  // Radius 10 gives ceil(25.3) = 26, rounded up to 28. The limits 16 and 200 are multiples of four
  // themselves.
  return (n + 3) / 4 * 4;
}

void circle_outline(Vec2 center, double radius, double offset, int segments,
                    std::vector<Vec2>& out) {
  out.clear();
  // The polygon's corners sit a little outside the circle so that its area is the circle's.
  double step = 2 * std::numbers::pi / segments;
  // A polygon of n corners at distance R has area n / 2 * R² * sin(step); setting that equal to pi
  // * r² gives this factor, about 1.013 for 16 segments.
  double rr = std::max(radius + offset, 0.0) * std::sqrt(step / std::sin(step));
  for (int s = 0; s < segments; ++s) {
    double a = 2 * std::numbers::pi * s / segments;
    out.push_back(center + Vec2{std::cos(a), std::sin(a)} * rr);
  }
}

// Writes index triples into points, n - 2 triangles for a simple outline without flat corners;
// fewer than three points give none.
void triangulate(std::span<const Vec2> points, std::vector<int>& out) {
  out.clear();
  int n = int(points.size());
  if (n < 3) return;
  std::vector<int> v(n);
  for (int i = 0; i < n; ++i) v[i] = i;
  // Ear clipping expects a positive (counter-clockwise in y-up terms) winding.
  if (signed_area(points) < 0) std::reverse(v.begin(), v.end());
  // Each pass cuts off one ear, a convex corner whose triangle holds no other remaining point, so
  // the list shrinks by one until a single triangle is left.
  while (v.size() > 3) {
    int m = int(v.size());
    bool clipped = false;
    for (int i = 0; i < m && !clipped; ++i) {
      int ia = v[(i + m - 1) % m], ib = v[i], ic = v[(i + 1) % m];
      Vec2 a = points[ia], b = points[ib], c = points[ic];
      if (cross(b - a, c - b) <= 0) continue;  // reflex or flat corner
      bool empty = true;
      for (int j = 0; j < m && empty; ++j) {
        int k = v[j];
        if (k == ia || k == ib || k == ic) continue;
        if (inside_triangle(points[k], a, b, c)) empty = false;
      }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      v.erase(v.begin() + i);
      clipped = true;
    }
    // Without an ear the list would stop shrinking and the loop would not end, hence the return
    // after the fan.
    if (!clipped) {
      // Self-touching or degenerate outline: cover what is left with a fan rather than nothing.
      for (int i = 1; i + 1 < m; ++i) out.insert(out.end(), {v[0], v[i], v[i + 1]});
      return;
    }
  }
  out.insert(out.end(), {v[0], v[1], v[2]});
}

int Mesh::add_vertex(Vec2 p, Color c) {
  SDL_Vertex vx;
  vx.position = {float(p.x), float(p.y)};
  vx.color = {c.r, c.g, c.b, c.a};
  vx.tex_coord = {0, 0};
  vertices_.push_back(vx);
  return int(vertices_.size()) - 1;
}

void Mesh::contour(std::span<const Vec2> points, Color c) {
  for (Vec2 p : points) add_vertex(p, c);
}

// Joins two closed contours with two triangles per segment. The modulo closes the loop: with count
// 4, segment 3 runs from point 3 back to point 0.
void Mesh::ring(int first_a, int first_b, int count) {
  for (int i = 0; i < count; ++i) {
    int j = (i + 1) % count;
    int a0 = first_a + i, a1 = first_a + j, b0 = first_b + i, b1 = first_b + j;
    indices_.insert(indices_.end(), {a0, a1, b1, a0, b1, b0});
  }
}

// Fills between successive left and right pairs, which must run in order along the shape. A pair
// whose two points coincide just narrows its band to a triangle.
void Mesh::band_fill(int first, std::span<const std::pair<int, int>> pairs) {
  for (size_t k = 0; k + 1 < pairs.size(); ++k) {
    int l0 = first + pairs[k].first, r0 = first + pairs[k].second;
    int l1 = first + pairs[k + 1].first, r1 = first + pairs[k + 1].second;
    indices_.insert(indices_.end(), {l0, r0, r1, l0, r1, l1});
  }
}

void Mesh::fill_rounded_rect(const Rect& r, double radius, Color c, double feather) {
  if (r.w <= 0 || r.h <= 0 || c.a == 0) return;
  // Keeps the divisions below finite when the feather is zero.
  feather = std::max(feather, 1e-3);
  // A rectangle thinner than the feather covers only part of each pixel.
  c = scaled_alpha(c, std::min(1.0, r.w / feather) * std::min(1.0, r.h / feather));
  int segs = rounded_rect_segments(radius + feather / 2);
  rounded_rect_outline(r, radius, -feather / 2, segs, scratch_);
  int inner = int(vertices_.size());
  contour(scratch_, c);
  rounded_rect_outline(r, radius, feather / 2, segs, scratch_);
  int outer = int(vertices_.size());
  contour(scratch_, c.with_alpha(0));
  int count = int(scratch_.size());
  // Left and right outline points at the same height, top to bottom (corners TL, TR, BR, BL,
  // each from its first point clockwise).
  pairs_.clear();
  // Each corner has segs + 1 points. With segs = 2 the pairs are (2,3), (1,4), (0,5) for the top
  // corners, then (11,6), (10,7), (9,8) for the bottom ones.
  for (int k = 0; k <= segs; ++k) pairs_.push_back({segs - k, segs + 1 + k});
  for (int k = 0; k <= segs; ++k) pairs_.push_back({4 * segs + 3 - k, 2 * segs + 2 + k});
  band_fill(inner, pairs_);
  ring(inner, outer, count);
}

void Mesh::stroke_rounded_rect(const Rect& r, double radius, double width, Color c) {
  if (width <= 0 || c.a == 0) return;
  // Thin strokes are drawn one unit wide and fainter: width 0.5 at alpha 200 becomes width 1 at
  // alpha 100. Below 1 the two middle offsets would also cross.
  if (width < 1) {
    c = scaled_alpha(c, width);
    width = 1;
  }
  int segs = rounded_rect_segments(radius + width / 2 + 0.5);
  // Width 3 gives -2, -1, 1, 2: a fade in, the solid band, and a fade out.
  const double offsets[4] = {-width / 2 - 0.5, -width / 2 + 0.5, width / 2 - 0.5, width / 2 + 0.5};
  int first[4];
  int count = 0;
  for (int k = 0; k < 4; ++k) {
    rounded_rect_outline(r, radius, offsets[k], segs, scratch_);
    first[k] = int(vertices_.size());
    contour(scratch_, (k == 0 || k == 3) ? c.with_alpha(0) : c);
    count = int(scratch_.size());
  }
  for (int k = 0; k < 3; ++k) ring(first[k], first[k + 1], count);
}

void Mesh::fill_circle(Vec2 center, double radius, Color c) {
  if (radius <= 0 || c.a == 0) return;
  // Below this radius the inner contour has shrunk to the centre, so alpha carries the size:
  // radius 0.25 gets half.
  if (radius < 0.5) c = scaled_alpha(c, radius * 2);
  int segs = circle_segments(radius);
  circle_outline(center, radius, -0.5, segs, scratch_);
  int inner = int(vertices_.size());
  contour(scratch_, c);
  circle_outline(center, radius, 0.5, segs, scratch_);
  int outer = int(vertices_.size());
  contour(scratch_, c.with_alpha(0));
  // From the top down the left side, each point with its mirror image on the right.
  pairs_.clear();
  for (int k = 0; k <= segs / 2; ++k) {
    // Point 0 is the rightmost and angles grow clockwise on screen, so three quarters round is the
    // top. The mirror of index i is segs / 2 - i, wrapped twice because the remainder of a
    // negative number stays negative: with 16 segments, left 11 gives -3, then 13.
    int left = 3 * segs / 4 - k;
    pairs_.push_back({left, ((segs / 2 - left) % segs + segs) % segs});
  }
  band_fill(inner, pairs_);
  ring(inner, outer, segs);
}

void Mesh::stroke_circle(Vec2 center, double radius, double width, Color c) {
  if (width <= 0 || radius <= 0 || c.a == 0) return;
  if (width < 1) {
    c = scaled_alpha(c, width);
    width = 1;
  }
  int segs = circle_segments(radius + width / 2);
  const double offsets[4] = {-width / 2 - 0.5, -width / 2 + 0.5, width / 2 - 0.5, width / 2 + 0.5};
  int first[4];
  for (int k = 0; k < 4; ++k) {
    // Offsets reaching past the centre are clamped to radius zero there, so a stroke wider than
    // the circle becomes a filled disc.
    circle_outline(center, radius, offsets[k], segs, scratch_);
    first[k] = int(vertices_.size());
    contour(scratch_, (k == 0 || k == 3) ? c.with_alpha(0) : c);
  }
  for (int k = 0; k < 3; ++k) ring(first[k], first[k + 1], segs);
}

void Mesh::fill_polygon(std::span<const Vec2> points, Color c) {
  int n = int(points.size());
  if (n < 3 || c.a == 0) return;
  double area = signed_area(points);
  if (std::abs(area) < 1e-9) return;
  // The winding decides which side of an edge is outside, so either direction of points works.
  double sign = area > 0 ? 1.0 : -1.0;
  // Each corner moves half a pixel in and out along its (limited) miter.
  std::vector<Vec2> miters(n);
  for (int i = 0; i < n; ++i) {
    Vec2 prev = points[(i + n - 1) % n], cur = points[i], next = points[(i + 1) % n];
    auto outward = [&](Vec2 d) {
      double len = d.length();
      return len > 0 ? Vec2{d.y, -d.x} * (sign / len) : Vec2{};
    };
    Vec2 n1 = outward(cur - prev), n2 = outward(next - cur);
    Vec2 m = n1 + n2;
    double len = m.length();
    // The outline doubles back on itself here and the normals cancel, leaving no direction to
    // normalize.
    if (len < 1e-9) {
      miters[i] = n1;
      continue;
    }
    m = m / len;
    double d = m.x * n1.x + m.y * n1.y;
    // Dividing by d keeps the edges themselves half a unit away: at a right angle d is 0.707, the
    // miter 1.414, and half of it moves 0.5 along each axis. The cap of 3 stops sharp corners from
    // shooting out.
    miters[i] = m * std::min(1.0 / std::max(d, 1e-6), 3.0);
  }
  std::vector<int> tris;
  triangulate(points, tris);
  int inner = int(vertices_.size());
  for (int i = 0; i < n; ++i) add_vertex(points[i] - miters[i] * 0.5, c);
  int outer = int(vertices_.size());
  for (int i = 0; i < n; ++i) add_vertex(points[i] + miters[i] * 0.5, c.with_alpha(0));
  // Triangles were found on the original points; their indices fit the inset vertices because both
  // keep the same order.
  for (int idx : tris) indices_.push_back(inner + idx);
  ring(inner, outer, n);
}

void Mesh::line(Vec2 a, Vec2 b, double width, Color c) {
  Vec2 d = b - a;
  double len = d.length();
  if (len <= 0 || width <= 0 || c.a == 0) return;
  if (width < 1) {
    c = scaled_alpha(c, width);
    width = 1;
  }
  // Perpendicular to the line and half its width long: from (0,0) to (10,0) at width 4 it is
  // (0,2). The ends are cut square at a and b, apart from the polygon's soft edge.
  Vec2 n = Vec2{-d.y, d.x} * (width / 2 / len);
  const Vec2 quad[4] = {a + n, b + n, b - n, a - n};
  fill_polygon(quad, c);
}

}  // namespace tavrin::render
