#pragma once
// Distance between two points of any point type with `x` and `y`.

#include <cmath>

namespace core {

template <class Point>
requires requires(const Point& p) {
  {p.x + p.y};
}
double distanceTo(const Point& from, const Point& point) {
  return std::hypot(static_cast<double>(point.x - from.x), static_cast<double>(point.y - from.y));
}

}  // namespace core
