#pragma once
// Shapes: outlines drawn in the frame they are given. A shape is filled or
// stroked as a view; as a view without either it is filled with the
// foreground colour.
//
//   Circle().fill(Color::white).frame({.minWidth = 44, .minHeight = 44})
//   RoundedRectangle(8).stroke(border, StrokeStyle{.lineWidth = 1})

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/render/painter.h"
#include "platform/ui/render/path.h"
#include "platform/ui/render/stroke_style.h"
#include "platform/ui/view.h"
#include "platform/ui/view_impl.h"

namespace platform::ui {

class Shape {
 public:
  Shape(std::string name, std::function<Path(const Rect&)> path)
      : name_(std::move(name)), path_(std::move(path)) {}

  const std::string& name() const { return name_; }
  Path path(const Rect& rect) const { return path_(rect); }
  // The part from..to of the outline (fractions of its length) is drawn.
  Shape trim(double from, double to) const;
  const Trim& trimmed() const { return trim_; }

  View fill(const Color& color) const;
  View stroke(const Color& color, StrokeStyle style = {}) const;
  // A stroke kept inside the frame: the outline inset by half the width.
  View strokeBorder(const Color& color, double lineWidth = 1) const;
  operator View() const;  // NOLINT: implicit on purpose

 private:
  std::string name_;
  std::function<Path(const Rect&)> path_;
  Trim trim_;
};

Shape Rectangle();
// The largest circle that fits the frame, centred.
Shape Circle();
enum class RoundedCornerStyle { circular, continuous };
Shape RoundedRectangle(double cornerRadius,
                       RoundedCornerStyle style = RoundedCornerStyle::continuous);

// How a shape view paints, for the renderer.
class ShapeViewImpl final : public ViewImpl {
 public:
  enum class Paint { fill, stroke, strokeBorder };
  ShapeViewImpl(Shape shape, Paint paint, std::optional<Color> color, StrokeStyle style)
      : shape_(std::move(shape)), paint_(paint), color_(color), style_(std::move(style)) {}
  std::string typeName() const override { return shape_.name(); }
  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override;

  const Shape& shape() const { return shape_; }
  Paint paint() const { return paint_; }
  // Absent: the foreground colour.
  const std::optional<Color>& color() const { return color_; }
  const StrokeStyle& style() const { return style_; }
  // The outline in the frame (inset for stroke borders).
  Path path(const Rect& frame) const;

 private:
  Shape shape_;
  Paint paint_;
  std::optional<Color> color_;
  StrokeStyle style_;
};

}  // namespace platform::ui
