/*
 * Reduces shapes to one flat list of elements. Rectangles become lines; rounded rectangles and
 * ellipses go through addRelativeArc, which turns an arc into cubic curves. A rectangle is checked
 * for finite values and standardised before its elements are added, so a refused one leaves the
 * path as it was. Rounded rectangles and ellipses are built in a path of their own and then
 * appended, so their arcs do not join up with what the path already holds.
 */
#include "platform/ui/render/path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::ui {
namespace {

using Kind = PathElement::Kind;

bool isFinite(const Rect& rect) {
  return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
         std::isfinite(rect.height);
}

Rect standardized(Rect rect) {
  if (rect.width < 0) {
    // The origin moves before the sign flips: x 10 with width -4 becomes x 6 with width 4.
    rect.x += rect.width;
    rect.width = -rect.width;
  }
  if (rect.height < 0) {
    rect.y += rect.height;
    rect.height = -rect.height;
  }
  return rect;
}

Point onCircle(Point center, double radius, double angle) {
  return {center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
}

}  // namespace

Path Path::rect(const Rect& rect) {
  Path path;
  path.addRect(rect);
  return path;
}

Path Path::roundedRect(const Rect& rect, double cornerRadius) {
  Path path;
  path.addRoundedRect(rect, cornerRadius);
  return path;
}

Path Path::ellipse(const Rect& rect) {
  Path path;
  path.addEllipse(rect);
  return path;
}

Path Path::circle(const Rect& rect) {
  // Standardised first, as the smaller of two signed sizes need not be the shorter side. A 100 x
  // 40 box gives diameter 40, inset by 30 on the left and right.
  const Rect box = standardized(rect);
  const double diameter = std::min(box.width, box.height);
  return ellipse({box.midX() - diameter / 2, box.midY() - diameter / 2, diameter, diameter});
}

void Path::move(Point to) {
  elements_.push_back({Kind::move, {to}});
}

void Path::addLine(Point to) {
  elements_.push_back({Kind::line, {to}});
}

void Path::addQuadCurve(Point to, Point control) {
  elements_.push_back({Kind::quadCurve, {to, control}});
}

void Path::addCurve(Point to, Point control1, Point control2) {
  elements_.push_back({Kind::curve, {to, control1, control2}});
}

void Path::addRelativeArc(Point center, double radius, double startAngle, double delta) {
  // Written as !(radius > 0) so that NaN is refused too.
  if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(startAngle) ||
      !std::isfinite(delta)) {
    return;
  }
  const Point start = onCircle(center, radius, startAngle);
  if (elements_.empty()) {
    move(start);
  } else {
    addLine(start);
  }
  // Cubic pieces of at most a quarter turn each stay within 0.03% of the circle.
  const double turns = std::min(std::abs(delta), 2 * std::numbers::pi);
  // At least one piece, so a delta of 0 does not divide by zero below. A delta of 3/4 pi gives
  // ceil(1.5) = 2 pieces, a full turn 4.
  const int pieces = std::max(1, static_cast<int>(std::ceil(turns / (std::numbers::pi / 2))));
  const double step = std::copysign(turns, delta) / pieces;
  // How far the control points lie from the ends along the tangents: about 0.552 of the radius for
  // a quarter turn. It takes the sign of `step`, so an arc turning the other way needs no case of
  // its own.
  const double handle = 4.0 / 3.0 * std::tan(step / 4) * radius;
  for (int piece = 0; piece < pieces; ++piece) {
    const double from = startAngle + step * piece;
    const double to = from + step;
    const Point a = onCircle(center, radius, from);
    const Point b = onCircle(center, radius, to);
    addCurve(b, {a.x - handle * std::sin(from), a.y + handle * std::cos(from)},
             {b.x + handle * std::sin(to), b.y - handle * std::cos(to)});
  }
}

void Path::closeSubpath() {
  elements_.push_back({Kind::closeSubpath, {}});
}

void Path::addRect(const Rect& rect) {
  if (!isFinite(rect)) return;
  const Rect box = standardized(rect);
  move({box.x, box.y});
  addLine({box.maxX(), box.y});
  addLine({box.maxX(), box.maxY()});
  addLine({box.x, box.maxY()});
  closeSubpath();
}

void Path::addRoundedRect(const Rect& rect, double cornerRadius) {
  if (!isFinite(rect)) return;
  const Rect box = standardized(rect);
  const double radius = std::isfinite(cornerRadius)
                            ? std::clamp(cornerRadius, 0.0, std::min(box.width, box.height) / 2)
                            : 0;
  // An arc of radius 0 adds nothing, so without this branch no outline would be left.
  if (radius == 0) {
    addRect(box);
    return;
  }
  constexpr double quarter = std::numbers::pi / 2;
  Path corners;
  corners.move({box.x + radius, box.y});
  // Each arc first adds a line to its own start; those lines are the straight sides.
  corners.addRelativeArc({box.maxX() - radius, box.y + radius}, radius, -quarter, quarter);
  corners.addRelativeArc({box.maxX() - radius, box.maxY() - radius}, radius, 0, quarter);
  corners.addRelativeArc({box.x + radius, box.maxY() - radius}, radius, quarter, quarter);
  corners.addRelativeArc({box.x + radius, box.y + radius}, radius, 2 * quarter, quarter);
  corners.closeSubpath();
  addPath(corners);
}

void Path::addEllipse(const Rect& rect) {
  if (!isFinite(rect)) return;
  const Rect box = standardized(rect);
  // The circle's arc, scaled: Bézier control points scale with their curve.
  Path unit;
  unit.addRelativeArc({0, 0}, 1, 0, 2 * std::numbers::pi);
  unit.closeSubpath();
  const double rx = box.width / 2;
  const double ry = box.height / 2;
  for (PathElement element : unit.elements_) {
    // A close element keeps its zeroed points, as closeSubpath() writes them, since == compares
    // the points too.
    if (element.kind != Kind::closeSubpath) {
      for (Point& point : element.points) {
        point = {box.midX() + point.x * rx, box.midY() + point.y * ry};
      }
    }
    elements_.push_back(element);
  }
}

void Path::addPath(const Path& path) {
  elements_.insert(elements_.end(), path.elements_.begin(), path.elements_.end());
}

}  // namespace platform::ui
