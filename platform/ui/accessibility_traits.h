/*
 * Packs an element's traits into a small bit set whose operations return new values and leave
 * their operands unchanged.
 */
#pragma once
// Accessibility traits: what an element is, combined with |.

#include <cstdint>

namespace platform::ui {

struct AccessibilityTraits {
  std::uint16_t bits = 0;

  // Each trait owns one bit; a new one needs the next free power of two, or it would overlap
  // others.
  static constexpr AccessibilityTraits isHeader() { return {1}; }
  static constexpr AccessibilityTraits isStaticText() { return {2}; }
  static constexpr AccessibilityTraits isSelected() { return {4}; }
  static constexpr AccessibilityTraits isImage() { return {8}; }
  static constexpr AccessibilityTraits isButton() { return {16}; }
  static constexpr AccessibilityTraits isLink() { return {32}; }

  constexpr bool contains(AccessibilityTraits other) const {
    // True only if all bits of other are present; an empty other is always contained.
    return (bits & other.bits) == other.bits;
  }
  constexpr bool empty() const { return bits == 0; }
  constexpr AccessibilityTraits operator|(AccessibilityTraits other) const {
    return {static_cast<std::uint16_t>(bits | other.bits)};
  }
  constexpr AccessibilityTraits without(AccessibilityTraits other) const {
    // Bits 18 without 2 leaves 16; removing an absent trait changes nothing.
    return {static_cast<std::uint16_t>(bits & ~other.bits)};
  }
  constexpr bool operator==(const AccessibilityTraits&) const = default;
};

}  // namespace platform::ui
