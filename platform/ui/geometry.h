#pragma once
// Points, sizes and rectangles in points (not pixels), with y growing
// downwards, as the layout pass and the painter use them.

namespace platform::ui {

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
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double maxX() const { return x + width; }
  double maxY() const { return y + height; }
  double midX() const { return x + width / 2; }
  double midY() const { return y + height / 2; }

  bool operator==(const Rect&) const = default;
};

}  // namespace platform::ui
