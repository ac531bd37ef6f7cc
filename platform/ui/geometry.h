#pragma once
// Points, sizes, rectangles, proposals and insets of the layout, in points
// (not pixels), with y growing downwards.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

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

  static Rect of(Point origin, Size size) { return {origin.x, origin.y, size.width, size.height}; }
  double minX() const { return x; }
  double minY() const { return y; }
  double maxX() const { return x + width; }
  double maxY() const { return y + height; }
  double midX() const { return x + width / 2; }
  double midY() const { return y + height / 2; }
  Point origin() const { return {x, y}; }
  Size size() const { return {width, height}; }
  Point center() const { return {midX(), midY()}; }
  bool contains(Point p) const { return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY(); }
  // Every point of `other` lies in this one.
  bool contains(const Rect& other) const {
    return other.x >= x && other.maxX() <= maxX() && other.y >= y && other.maxY() <= maxY();
  }
  bool intersects(const Rect& other) const {
    return x < other.maxX() && other.x < maxX() && y < other.maxY() && other.y < maxY();
  }
  // What the two have in common; empty (no width or no height) at the
  // nearer corner when they do not meet.
  Rect intersection(const Rect& other) const {
    const double left = std::max(x, other.x);
    const double top = std::max(y, other.y);
    return {left, top, std::max(0.0, std::min(maxX(), other.maxX()) - left),
            std::max(0.0, std::min(maxY(), other.maxY()) - top)};
  }

  bool operator==(const Rect&) const = default;
};

// What a parent offers a child. An absent dimension asks for the child's ideal
// size; infinity offers as much as the child wants; zero asks for its minimum.
struct ProposedSize {
  std::optional<double> width;
  std::optional<double> height;

  static ProposedSize unspecified() { return {}; }
  static ProposedSize infinity() { return {INFINITY, INFINITY}; }
  static ProposedSize zero() { return {0.0, 0.0}; }
  static ProposedSize of(Size size) { return {size.width, size.height}; }
  bool operator==(const ProposedSize&) const = default;
};

enum class Edge : std::uint8_t { top = 1, leading = 2, bottom = 4, trailing = 8 };

// A set of edges, combined with |.
struct EdgeSet {
  std::uint8_t bits = 0;

  constexpr EdgeSet() = default;
  constexpr EdgeSet(Edge edge)
      : bits(static_cast<std::uint8_t>(edge)) {}  // NOLINT: implicit on purpose
  static constexpr EdgeSet all() { return fromBits(15); }
  static constexpr EdgeSet horizontal() { return fromBits(2 | 8); }
  static constexpr EdgeSet vertical() { return fromBits(1 | 4); }
  static constexpr EdgeSet none() { return {}; }
  constexpr bool contains(Edge edge) const { return (bits & static_cast<std::uint8_t>(edge)) != 0; }
  constexpr bool operator==(const EdgeSet&) const = default;

 private:
  static constexpr EdgeSet fromBits(std::uint8_t bits) {
    EdgeSet set;
    set.bits = bits;
    return set;
  }
};

constexpr EdgeSet operator|(EdgeSet a, EdgeSet b) {
  EdgeSet set = a;
  set.bits = static_cast<std::uint8_t>(a.bits | b.bits);
  return set;
}
constexpr EdgeSet operator|(Edge a, Edge b) {
  return EdgeSet(a) | EdgeSet(b);
}

struct EdgeInsets {
  double top = 0;
  double leading = 0;
  double bottom = 0;
  double trailing = 0;

  static EdgeInsets all(double length) { return {length, length, length, length}; }
  // The insets on the given edges only.
  static EdgeInsets on(EdgeSet edges, double length);
  double horizontal() const { return leading + trailing; }
  double vertical() const { return top + bottom; }
  bool operator==(const EdgeInsets&) const = default;
};

// Lengths from outside (padding, spacing, fixed frame sizes) that are
// negative, NaN or infinite count as zero: a defined result, never a crash or
// a layout that grows without end.
inline double finiteLength(double length) {
  return std::isfinite(length) && length > 0 ? length : 0;
}
// Like finiteLength, but infinity stays: it is a valid maximum.
inline double lengthOrInfinity(double length) {
  if (std::isnan(length) || length < 0) return 0;
  return length;
}

}  // namespace platform::ui
