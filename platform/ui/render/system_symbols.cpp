/*
 * Looks a name up in a constant table and runs the drawing function found there. The function gets
 * a Grid, which maps 24-unit coordinates to the frame, and a SymbolDrawing, to whose stroked and
 * filled paths it adds outlines. The line width is set from the same grid, so strokes and shapes
 * scale together. The list of names is derived from the table at compile time, so a new table
 * entry is enough to make a symbol known everywhere here.
 */
#include "platform/ui/render/system_symbols.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform::ui {
namespace {

// Drawings are written on a 24 x 24 grid and scaled to the frame's square.
class Grid {
 public:
  // A 48 x 24 frame gives side 24 and an origin 12 points in from the left. A negative width or
  // height gives side 0, which collapses the drawing to a point.
  explicit Grid(const Rect& frame) {
    side_ = std::max(0.0, std::min(frame.width, frame.height));
    origin_ = {frame.midX() - side_ / 2, frame.midY() - side_ / 2};
  }

  Point at(double u, double v) const {
    return {origin_.x + u * side_ / 24, origin_.y + v * side_ / 24};
  }
  // For sizes and radii, which scale but, unlike at(), take no origin.
  double length(double units) const { return units * side_ / 24; }
  Rect rect(double u, double v, double width, double height) const {
    const Point corner = at(u, v);
    return {corner.x, corner.y, length(width), length(height)};
  }
  // `u` and `v` are the centre here, not the corner as in rect().
  Rect square(double u, double v, double radius) const {
    return rect(u - radius, v - radius, 2 * radius, 2 * radius);
  }
  // Takes grid units and starts with a move, so each call is a subpath of its own. The line is
  // left open; a caller that wants an outline closes it before adding anything else.
  void polyline(Path& path, std::initializer_list<Point> points) const {
    bool first = true;
    for (const Point& point : points) {
      if (first) {
        path.move(at(point.x, point.y));
      } else {
        path.addLine(at(point.x, point.y));
      }
      first = false;
    }
  }

 private:
  double side_ = 0;
  Point origin_;
};

using Draw = void (*)(const Grid&, SymbolDrawing&);

struct Symbol {
  std::string_view name;
  Draw draw;
};

// The order here is the order systemSymbolNames() reports. Names must be unique: the lookup stops
// at the first match, so a second entry of the same name would be listed but not drawn.
constexpr std::array kSymbols{
    Symbol{"xmark",
           [](const Grid& grid, SymbolDrawing& out) {
             grid.polyline(out.stroked, {{6, 6}, {18, 18}});
             grid.polyline(out.stroked, {{18, 6}, {6, 18}});
           }},
    Symbol{"chevron.left",
           [](const Grid& grid, SymbolDrawing& out) {
             grid.polyline(out.stroked, {{15, 4.5}, {7.5, 12}, {15, 19.5}});
           }},
    Symbol{"chevron.right",
           [](const Grid& grid, SymbolDrawing& out) {
             grid.polyline(out.stroked, {{9, 4.5}, {16.5, 12}, {9, 19.5}});
           }},
    Symbol{"checkmark",
           [](const Grid& grid, SymbolDrawing& out) {
             grid.polyline(out.stroked, {{4.5, 12.5}, {9.5, 17.5}, {19.5, 6.5}});
           }},
    Symbol{"info.circle",
           [](const Grid& grid, SymbolDrawing& out) {
             out.stroked.addEllipse(grid.square(12, 12, 10));
             grid.polyline(out.stroked, {{12, 11}, {12, 17}});
             out.filled.addEllipse(grid.square(12, 7.25, 1.4));
           }},
    Symbol{"exclamationmark.triangle",
           [](const Grid& grid, SymbolDrawing& out) {
             grid.polyline(out.stroked, {{12, 2.5}, {22.5, 20.5}, {1.5, 20.5}});
             // Adds the third side and joins the corner at the top. It has to come before the next
             // polyline, which starts another subpath.
             out.stroked.closeSubpath();
             grid.polyline(out.stroked, {{12, 9}, {12, 14}});
             out.filled.addEllipse(grid.square(12, 17.25, 1.4));
           }},
    // The bullet of lists and the icon tile's disc.
    Symbol{"circle.fill",
           [](const Grid& grid, SymbolDrawing& out) {
             out.filled.addEllipse(grid.square(12, 12, 10));
           }},
    Symbol{"camera",
           [](const Grid& grid, SymbolDrawing& out) {
             out.stroked.addRoundedRect(grid.rect(2, 7, 20, 13.5), grid.length(2.5));
             // Both ends lie at v = 7, the top edge of the body, so the open line meets the
             // outline.
             grid.polyline(out.stroked, {{8, 7}, {9.5, 4}, {14.5, 4}, {16, 7}});
             out.stroked.addEllipse(grid.square(12, 13.5, 3.75));
           }},
    Symbol{
        "arrow.clockwise",
        [](const Grid& grid, SymbolDrawing& out) {
          // Round from the upper right, clockwise, to the head at the top.
          constexpr double kDegree = std::numbers::pi / 180;
          // With y downwards, -50 degrees is at the upper right and 255 degrees just left of the
          // top. The sweep is 305 degrees, leaving a gap of 55.
          const double start = -50 * kDegree;
          const double end = 255 * kDegree;
          const Point center = grid.at(12, 12.5);
          const double radius = grid.length(8);
          out.stroked.addRelativeArc(center, radius, start, end - start);
          // The head points along the arc's direction at its end.
          const Point tip = {center.x + radius * std::cos(end), center.y + radius * std::sin(end)};
          // The unit tangent for growing angles; `across` is the same vector turned by a quarter.
          // Stepping back from the tip by `along` plus or minus `across` puts the two barbs at 45
          // degrees to either side, each 4 * sqrt(2), about 5.7 units long.
          const Point along = {-std::sin(end), std::cos(end)};
          const Point across = {-along.y, along.x};
          const double size = grid.length(4);
          out.stroked.move(
              {tip.x - size * (along.x + across.x), tip.y - size * (along.y + across.y)});
          out.stroked.addLine(tip);
          out.stroked.addLine(
              {tip.x - size * (along.x - across.x), tip.y - size * (along.y - across.y)});
        }},
    Symbol{"arrow.left",
           [](const Grid& grid, SymbolDrawing& out) {
             grid.polyline(out.stroked, {{19.5, 12}, {4.5, 12}});
             grid.polyline(out.stroked, {{11, 5.5}, {4.5, 12}, {11, 18.5}});
           }},
    Symbol{"arrow.right",
           [](const Grid& grid, SymbolDrawing& out) {
             grid.polyline(out.stroked, {{4.5, 12}, {19.5, 12}});
             grid.polyline(out.stroked, {{13, 5.5}, {19.5, 12}, {13, 18.5}});
           }},
};

// Exact, case-sensitive match. The pointer leads into the constant table, so it stays valid for
// the whole run; null means the name is unknown.
const Symbol* findSymbol(std::string_view name) {
  const auto found = std::find_if(kSymbols.begin(), kSymbols.end(),
                                  [&](const Symbol& symbol) { return symbol.name == name; });
  return found == kSymbols.end() ? nullptr : &*found;
}

constexpr auto kNames = [] {
  std::array<std::string_view, kSymbols.size()> names{};
  for (std::size_t index = 0; index < kSymbols.size(); ++index) names[index] = kSymbols[index].name;
  return names;
}();

}  // namespace

std::span<const std::string_view> systemSymbolNames() {
  return kNames;
}

bool isSystemSymbol(std::string_view name) {
  return findSymbol(name) != nullptr;
}

std::optional<SymbolDrawing> systemSymbol(std::string_view name, const Rect& frame) {
  const Symbol* symbol = findSymbol(name);
  if (symbol == nullptr) return std::nullopt;
  const Grid grid(frame);
  SymbolDrawing drawing;
  // Two grid units: 2 points in a 24-point square, 4 in a 48-point one.
  drawing.lineWidth = grid.length(2);
  symbol->draw(grid, drawing);
  return drawing;
}

}  // namespace platform::ui
