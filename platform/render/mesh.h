#pragma once

// Antialiased shapes as triangle meshes in device pixels. Every edge fades out across one pixel
// (a feather ring from full colour to transparent), so shapes look smooth on any renderer that
// interpolates vertex colours, the software one included.

#include <SDL.h>

#include <span>
#include <utility>
#include <vector>

#include "platform/core/vec2.h"
#include "platform/render/canvas.h"

namespace tavrin::render {

class Mesh {
 public:
  void clear() {
    vertices_.clear();
    indices_.clear();
  }
  bool empty() const { return indices_.empty(); }
  const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

  // Shapes in device pixels. `feather` is the width of the fading edge (normally one pixel);
  // a blur wider than the shape makes a soft shadow.
  void fill_rounded_rect(const Rect& r, double radius, Color c, double feather = 1.0);
  void stroke_rounded_rect(const Rect& r, double radius, double width, Color c);
  void fill_circle(Vec2 center, double radius, Color c);
  void stroke_circle(Vec2 center, double radius, double width, Color c);
  // Any simple polygon, convex or not, in either winding.
  void fill_polygon(std::span<const Vec2> points, Color c);
  void line(Vec2 a, Vec2 b, double width, Color c);

 private:
  int add_vertex(Vec2 p, Color c);
  // A band between two closed contours of the same point count.
  void ring(int first_a, int first_b, int count);
  // Fills a convex outline (from `first`) with one horizontal band per pair of neighbouring
  // (left, right) points: every row is covered by two triangles, which rasterizes far faster
  // than a fan of many triangles meeting in the centre.
  void band_fill(int first, std::span<const std::pair<int, int>> pairs);
  void contour(std::span<const Vec2> points, Color c);

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Vec2> scratch_;
  std::vector<std::pair<int, int>> pairs_;
};

// Closed outlines shared by fills and strokes; `offset` grows (or with a negative value shrinks)
// the shape along its normals, keeping the point count, so outlines at different offsets pair up.
int rounded_rect_segments(double radius);
void rounded_rect_outline(const Rect& r, double radius, double offset, int segments,
                          std::vector<Vec2>& out);
int circle_segments(double radius);
void circle_outline(Vec2 center, double radius, double offset, int segments,
                    std::vector<Vec2>& out);
// Triangles (index triples) covering a simple polygon, by ear clipping.
void triangulate(std::span<const Vec2> points, std::vector<int>& out);

}  // namespace tavrin::render
