#pragma once

#include <tuple>

namespace portica {

// Options of a step that has none: written as {}, read from any value.
struct EmptyOptions {
  static constexpr auto codingFields() { return std::tuple{}; }
};

}  // namespace portica
