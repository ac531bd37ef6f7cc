#pragma once
// Element access that never fails on an index outside the collection.

#include <cstddef>
#include <optional>
#include <ranges>
#include <utility>

namespace core {

// The element at `index`, or none when the index is negative or past the end.
template <std::ranges::random_access_range R>
std::optional<std::ranges::range_value_t<R>> safeElement(const R& range, std::ptrdiff_t index) {
  if (index < 0 || index >= std::ranges::ssize(range)) return std::nullopt;
  return std::ranges::begin(range)[index];
}

// The element at `index`, or what `makeDefault` makes (called only then).
template <std::ranges::random_access_range R, class F>
std::ranges::range_value_t<R> element(const R& range, std::ptrdiff_t index, F&& makeDefault) {
  if (index < 0 || index >= std::ranges::ssize(range)) return std::forward<F>(makeDefault)();
  return std::ranges::begin(range)[index];
}

}  // namespace core
