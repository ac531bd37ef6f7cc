#pragma once
// The shape of a bridge start message whose named arguments carry a module
// input of arbitrary JSON.

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"
#include "public-api/json_any.h"

namespace portica {

struct NamedArgs {
  std::map<std::string, JSONAny> input;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("input", &NamedArgs::input)};
  }
};

struct BridgeStart {
  std::optional<NamedArgs> namedArgs;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("namedArgs", &BridgeStart::namedArgs)};
  }
};

}  // namespace portica
