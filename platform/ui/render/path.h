#pragma once
// A path in points: subpaths of lines and Bézier curves, as shapes describe
// their outline. A plain value; the painter fills, strokes and clips by it.

#include <array>
#include <vector>

#include "platform/ui/geometry.h"

namespace platform::ui {

struct PathElement {
  enum class Kind { move, line, quadCurve, curve, closeSubpath };
  Kind kind = Kind::move;
  // move, line: the end point first; quadCurve: end, control; curve: end,
  // control 1, control 2; closeSubpath: none.
  std::array<Point, 3> points{};

  bool operator==(const PathElement&) const = default;
};

class Path {
 public:
  Path() = default;

  // A rectangle with a negative width or height spans the same points as its
  // standardised form; a rectangle with a coordinate that is not finite adds
  // nothing.
  static Path rect(const Rect& rect);
  // Corner radius clamped to 0 ... half the shorter side.
  static Path roundedRect(const Rect& rect, double cornerRadius);
  // The ellipse inscribed in `rect`, starting at its rightmost point and
  // turning clockwise on screen (so a trimmed stroke grows clockwise).
  static Path ellipse(const Rect& rect);
  // The circle of diameter min(width, height) centred in `rect`.
  static Path circle(const Rect& rect);

  void move(Point to);
  // Without a current point, a line or curve starts where it is drawn to.
  void addLine(Point to);
  void addQuadCurve(Point to, Point control);
  void addCurve(Point to, Point control1, Point control2);
  // An arc of a circle from `startAngle` turning by `delta` (radians; a
  // positive angle turns from +x towards +y, clockwise on screen), joined by
  // a line to the current point if there is one. A radius that is not
  // positive adds nothing.
  void addRelativeArc(Point center, double radius, double startAngle, double delta);
  void closeSubpath();

  // Each starts a subpath of its own.
  void addRect(const Rect& rect);
  void addRoundedRect(const Rect& rect, double cornerRadius);
  void addEllipse(const Rect& rect);
  void addPath(const Path& path);

  bool isEmpty() const { return elements_.empty(); }
  const std::vector<PathElement>& elements() const { return elements_; }

  bool operator==(const Path&) const = default;

 private:
  std::vector<PathElement> elements_;
};

}  // namespace platform::ui
