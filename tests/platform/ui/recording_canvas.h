/*
 * Turns drawing calls into a list of Op entries in the order they come, so a later index means
 * drawn on top. Most calls go through add(), while text() makes its own entry to keep the string
 * and size. The searches read that list, so they find nothing while record is off, though count
 * still grows.
 */
#pragma once

// A canvas that remembers what was drawn, for tests and benchmarks that look at a frame without
// a window. Text is measured as 0.55 of the size per character.

#include <string>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/frame.h"

namespace tavrin::test {

class RecordingCanvas : public render::Canvas {
 public:
  struct Op {
    std::string kind;  // "rect", "rounded", "text", "image", ...
    render::Rect rect;
    render::Color color;
    std::string text;
    double size = 0;
  };
  std::vector<Op> ops;
  bool record = true;  // off: only count
  size_t count = 0;
  // Pushes less pops, so 0 after a frame that closed its clips. reset() leaves it alone.
  int clip_depth = 0;

  void reset() {
    ops.clear();
    count = 0;
  }
  // The pointer goes into ops, so it is good only until something more is drawn or reset() is
  // called.
  const Op* find_text(std::string_view t) const {
    for (const Op& op : ops)
      if (op.kind == "text" && op.text == t) return &op;
    return nullptr;
  }
  size_t count_of(std::string_view kind) const {
    size_t n = 0;
    for (const Op& op : ops) n += op.kind == kind;
    return n;
  }

  void clear(render::Color c) override { add("clear", render::FRAME, c); }
  void fill_rect(const render::Rect& r, render::Color c) override { add("rect", r, c); }
  void fill_rounded_rect(const render::Rect& r, double, render::Color c) override {
    add("rounded", r, c);
  }
  void stroke_rounded_rect(const render::Rect& r, double, double, render::Color c) override {
    add("stroke", r, c);
  }
  void line(Vec2 a, Vec2 b, double, render::Color c) override {
    // Width and height are the way from a to b, so they are negative for a line going left or up.
    add("line", {a.x, a.y, b.x - a.x, b.y - a.y}, c);
  }
  void fill_circle(Vec2 p, double radius, render::Color c) override {
    // Circles are kept as the box around them: centre 50, 50 with radius 10 gives 40, 40, 20, 20.
    add("circle", {p.x - radius, p.y - radius, 2 * radius, 2 * radius}, c);
  }
  void stroke_circle(Vec2 p, double radius, double, render::Color c) override {
    add("ring", {p.x - radius, p.y - radius, 2 * radius, 2 * radius}, c);
  }
  void fill_polygon(std::span<const Vec2> points, render::Color c) override {
    add("polygon", points.empty() ? render::Rect{} : render::Rect{points[0].x, points[0].y, 0, 0},
        c);
  }
  void text(std::string_view utf8, Vec2 pos, double size, render::Color c, render::Align) override {
    ++count;
    // The position is stored as passed and the alignment is dropped. The width is 0, so use
    // measure_text() for that.
    if (record) ops.push_back({"text", {pos.x, pos.y, 0, size}, c, std::string(utf8), size});
  }
  Vec2 measure_text(std::string_view utf8, double size) override {
    // Counts bytes, so a two-byte character such as "é" is 22 units wide at size 20, not 11.
    return {0.55 * size * double(utf8.size()), size};
  }
  void image(const render::ImagePtr&, const render::Rect& dst, render::Color tint) override {
    add("image", dst, tint);
  }
  void shadow(const render::Rect& r, double, double, render::Color c) override {
    add("shadow", r, c);
  }
  // Transforms are ignored, so shapes are recorded with the numbers they were passed.
  void push_transform(Vec2, double) override {}
  void pop_transform() override {}
  void push_clip(const render::Rect& r) override {
    ++clip_depth;
    add("clip", r, {});
  }
  void pop_clip() override { --clip_depth; }

 private:
  void add(const char* kind, const render::Rect& r, render::Color c) {
    ++count;
    if (record) ops.push_back({kind, r, c, {}, 0});
  }
};

}  // namespace tavrin::test
