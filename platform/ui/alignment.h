/*
 * Names the guides along which views line up, pairs one per axis into an alignment, and gives
 * custom guides a view's size with lookup by guide. The two axes are separate enums, so the type
 * of the index picks the horizontal or the vertical lookup.
 */
#pragma once
// Alignment guides: where views line up in stacks, frames, overlays and
// backgrounds. Left-to-right layout: leading is the left edge.

#include <cstdint>

#include "platform/ui/geometry.h"

namespace platform::ui {

enum class HorizontalAlignment : std::uint8_t { leading, center, trailing };
// firstTextBaseline has no named constant in Alignment; it takes an explicitly built pair.
enum class VerticalAlignment : std::uint8_t { top, center, bottom, firstTextBaseline };

struct Alignment {
  // Both axes default to the centre, which is why center() can return an empty initialiser. The
  // constants below fill the fields by position, horizontal first, so this order must stay.
  HorizontalAlignment horizontal = HorizontalAlignment::center;
  VerticalAlignment vertical = VerticalAlignment::center;

  static constexpr Alignment center() { return {}; }
  static constexpr Alignment leading() {
    return {HorizontalAlignment::leading, VerticalAlignment::center};
  }
  static constexpr Alignment trailing() {
    return {HorizontalAlignment::trailing, VerticalAlignment::center};
  }
  static constexpr Alignment top() { return {HorizontalAlignment::center, VerticalAlignment::top}; }
  static constexpr Alignment bottom() {
    return {HorizontalAlignment::center, VerticalAlignment::bottom};
  }
  static constexpr Alignment topLeading() {
    return {HorizontalAlignment::leading, VerticalAlignment::top};
  }
  static constexpr Alignment topTrailing() {
    return {HorizontalAlignment::trailing, VerticalAlignment::top};
  }
  static constexpr Alignment bottomLeading() {
    return {HorizontalAlignment::leading, VerticalAlignment::bottom};
  }
  static constexpr Alignment bottomTrailing() {
    return {HorizontalAlignment::trailing, VerticalAlignment::bottom};
  }
  constexpr bool operator==(const Alignment&) const = default;
};

// The size of a laid-out view and its alignment guides, as custom guides see it.
class Node;
class LayoutContext;
// Copies the size but keeps references to the node and the layout context, so an instance must not
// outlive either of them.
class ViewDimensions {
 public:
  ViewDimensions(Node& node, Size size, LayoutContext& context)
      : node_(node), size_(size), context_(context) {}
  double width() const { return size_.width; }
  double height() const { return size_.height; }
  double operator[](HorizontalAlignment guide) const;
  double operator[](VerticalAlignment guide) const;

 private:
  Node& node_;
  Size size_;
  LayoutContext& context_;
};

}  // namespace platform::ui
