#pragma once
// Payload types of modules whose configuration, input or output carries
// nothing: each encodes as {} and decodes from any value.

#include <tuple>

namespace core {

struct EmptyConfiguration {
  static constexpr auto codingFields() { return std::tuple{}; }
};

struct EmptyInput {
  static constexpr auto codingFields() { return std::tuple{}; }
};

struct EmptyOutput {
  static constexpr auto codingFields() { return std::tuple{}; }
};

}  // namespace core
