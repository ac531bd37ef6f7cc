#pragma once
// Points, sizes and rectangles of the media layer (layer coordinates, points
// of interest, photo sizes), with y growing downwards. Points and sizes are
// the layout's own; a rectangle is kept as origin and size.

#include "platform/ui/geometry.h"

namespace platform {

using Point = ui::Point;
using Size = ui::Size;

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
