#pragma once

#include <optional>

namespace core {

// None when the optional is none or holds a collection without elements;
// otherwise the optional unchanged.
template <class Collection>
requires requires(const Collection& c) {
  { c.empty() } -> std::convertible_to<bool>;
}
std::optional<Collection> nilIfEmpty(const std::optional<Collection>& value) {
  if (!value || value->empty()) return std::nullopt;
  return value;
}

}  // namespace core
