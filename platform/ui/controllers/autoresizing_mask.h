#pragma once
// How a view follows a change of its superview's size. Along each axis a
// view has three parts: the margin before it, its length and the margin
// after it. The flexible parts take the change between them, each in
// proportion to its length (evenly when none has any); the fixed parts keep
// theirs. A controller's view fills what holds it with flexible width and
// height.

#include "platform/ui/geometry.h"

namespace platform::ui::controllers {

struct AutoresizingMask {
  unsigned bits = 0;

  static constexpr AutoresizingMask none() { return {}; }
  static constexpr AutoresizingMask flexibleLeftMargin() { return {1u << 0}; }
  static constexpr AutoresizingMask flexibleWidth() { return {1u << 1}; }
  static constexpr AutoresizingMask flexibleRightMargin() { return {1u << 2}; }
  static constexpr AutoresizingMask flexibleTopMargin() { return {1u << 3}; }
  static constexpr AutoresizingMask flexibleHeight() { return {1u << 4}; }
  static constexpr AutoresizingMask flexibleBottomMargin() { return {1u << 5}; }
  // Width and height: the view keeps its margins.
  static constexpr AutoresizingMask flexibleSize() {
    return {flexibleWidth().bits | flexibleHeight().bits};
  }

  constexpr bool contains(AutoresizingMask other) const {
    return (bits & other.bits) == other.bits;
  }
  constexpr bool isEmpty() const { return bits == 0; }
  constexpr bool operator==(const AutoresizingMask&) const = default;
};

constexpr AutoresizingMask operator|(AutoresizingMask a, AutoresizingMask b) {
  return {a.bits | b.bits};
}

// The frame of a view with `mask` after its superview's bounds went from
// `before` to `after`. A length never becomes negative.
Rect autoresizedFrame(Rect frame, Size before, Size after, AutoresizingMask mask);

}  // namespace platform::ui::controllers
