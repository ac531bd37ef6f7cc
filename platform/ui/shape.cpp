/*
 * Makes shapes out of a name and a function from a rectangle to a path, and wraps copies of them
 * in views together with their paint settings. No outline exists until path() is asked for one
 * with a concrete frame, so the same shape serves frames of different sizes.
 */
#include "platform/ui/shape.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/node.h"
#include "platform/ui/paint_views.h"

namespace platform::ui {
namespace {

// NaN is caught first because std::clamp would hand it back unchanged; infinities end at 0 or 1.
double clampUnit(double value) {
  return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
}

}  // namespace

// A second trim replaces the first instead of cutting it further: trim(0, 0.5).trim(0.5, 1) keeps
// 0.5 to 1. The two ends are not put in order.
Shape Shape::trim(double from, double to) const {
  Shape copy = *this;
  copy.trim_ = {clampUnit(from), clampUnit(to)};
  return copy;
}

View Shape::fill(const Color& color) const {
  return View(std::make_shared<const ShapeViewImpl>(*this, ShapeViewImpl::Paint::fill, color,
                                                    StrokeStyle{}));
}

View Shape::stroke(const Color& color, StrokeStyle style) const {
  return View(std::make_shared<const ShapeViewImpl>(*this, ShapeViewImpl::Paint::stroke, color,
                                                    std::move(style)));
}

View Shape::strokeBorder(const Color& color, double lineWidth) const {
  StrokeStyle style;
  style.lineWidth = std::isfinite(lineWidth) && lineWidth > 0 ? lineWidth : 0;
  return View(std::make_shared<const ShapeViewImpl>(*this, ShapeViewImpl::Paint::strokeBorder,
                                                    color, style));
}

Shape::operator View() const {
  return View(std::make_shared<const ShapeViewImpl>(*this, ShapeViewImpl::Paint::fill, std::nullopt,
                                                    StrokeStyle{}));
}

Shape Rectangle() {
  return Shape("Rectangle", [](const Rect& rect) { return Path::rect(rect); });
}

Shape Circle() {
  return Shape("Circle", [](const Rect& rect) { return Path::circle(rect); });
}

Shape RoundedRectangle(double cornerRadius, RoundedCornerStyle /*style*/) {
  // Both corner styles are drawn as circular arcs.
  const double radius = std::isfinite(cornerRadius) ? std::max(0.0, cornerRadius) : 0;
  return Shape("RoundedRectangle",
               [radius](const Rect& rect) { return Path::roundedRect(rect, radius); });
}

Size ShapeViewImpl::sizeThatFits(Node& /*node*/, ProposedSize proposal,
                                 LayoutContext& /*context*/) const {
  // Each dimension falls back to the ideal length on its own, so a shape offered just a width
  // takes that width.
  return {proposal.width.value_or(kIdealShapeLength), proposal.height.value_or(kIdealShapeLength)};
}

Path ShapeViewImpl::path(const Rect& frame) const {
  if (paint_ != Paint::strokeBorder) return shape_.path(frame);
  // The cap at half the frame keeps the inset rectangle from turning negative. In a 100 by 40
  // frame, a width of 4 insets by 2 and leaves 96 by 36; a width of 60 insets by 20, not 30, and
  // leaves 60 by 0.
  const double inset = std::min({style_.lineWidth / 2, frame.width / 2, frame.height / 2});
  return shape_.path(
      {frame.x + inset, frame.y + inset, frame.width - 2 * inset, frame.height - 2 * inset});
}

}  // namespace platform::ui
