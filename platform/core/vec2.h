/*
 * A plain pair of doubles with value arithmetic, usable in constant expressions except for
 * length().
 */
#pragma once

#include <cmath>

namespace tavrin {

// A point or offset in screen or neck units.
struct Vec2 {
  double x = 0.0;
  double y = 0.0;

  constexpr Vec2() = default;
  constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(double s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Compares exactly, with no tolerance, so results of rounded arithmetic may differ; a NaN
  // component makes a vector unequal even to itself.
  constexpr bool operator==(const Vec2&) const = default;
  // hypot avoids overflow in the intermediate squares; (3, 4) gives 5.
  double length() const { return std::hypot(x, y); }
};

}  // namespace tavrin
