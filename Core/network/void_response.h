#pragma once
// The response type of requests whose answer has no meaningful body.

#include <tuple>

namespace core {

struct VoidResponse {
  // Reads nothing, so any JSON (or, through the client, any body) will do.
  static constexpr auto codingFields() { return std::tuple{}; }
};

}  // namespace core
