#pragma once
// How a path is stroked.

#include <vector>

namespace platform::ui {

enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };

struct StrokeStyle {
  // In points. A width that is not positive strokes nothing.
  double lineWidth = 1;
  LineCap lineCap = LineCap::butt;
  LineJoin lineJoin = LineJoin::miter;
  double miterLimit = 10;
  // Lengths of dashes and gaps in turn, from `dashPhase` on; empty is a solid
  // line, and so is a pattern with a negative, infinite or NaN length or
  // with no length above 0.
  std::vector<double> dash;
  double dashPhase = 0;

  bool operator==(const StrokeStyle&) const = default;
};

}  // namespace platform::ui
