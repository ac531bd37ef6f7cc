#pragma once
// Points, sizes and rectangles of the media layer (layer coordinates, points
// of interest, photo sizes), with y growing downwards.

namespace platform {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  static constexpr Rect make(double x, double y, double width, double height) {
    return {{x, y}, {width, height}};
  }
  static constexpr Rect zero() { return {}; }
  bool operator==(const Rect&) const = default;
};

}  // namespace platform
