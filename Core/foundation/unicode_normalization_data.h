#pragma once
// Tables of the Unicode Character Database used for canonical decomposition.

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace core::unicode {

// One level of a canonical decomposition: `codePoint` -> `first` `second`
// (`second` is 0 for a singleton mapping).
struct CanonicalDecomposition {
  char32_t codePoint;
  char32_t first;
  char32_t second;
};

// Code points `first`..`last` share the non-zero combining class `value`.
struct CombiningClassRange {
  char32_t first;
  char32_t last;
  std::uint8_t value;
};

// Both sorted by code point.
extern const CanonicalDecomposition canonicalDecompositions[];
extern const std::size_t canonicalDecompositionCount;
extern const CombiningClassRange combiningClassRanges[];
extern const std::size_t combiningClassRangeCount;

}  // namespace core::unicode
